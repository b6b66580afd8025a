/*
 * Pairs one folder's files by their names alone. The constructor fills two tables keyed by stem:
 * the pictures that lead a pair, and the files that may follow another. IsItem asks the first
 * whether a raw file or a clip has a leader, and CompanionsOf reads the second to list what
 * travels. Nothing changes them afterwards, and stems match with their letter case.
 */
#include "platform/media/MediaPairs.h"
#include "platform/media/MediaKinds.h"

#include <algorithm>

namespace {

// The name without its last extension; the whole name when it has none (or only a leading dot).
QStringView Stem(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? name : name.left(dot);
}

const TMediaFormat* FormatOfName(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? nullptr : FindMediaFormat(name.mid(dot + 1));
}

} // namespace

TFolderPairs::TFolderPairs(const QStringList& names)
{
    for (const QString& name : names) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot <= 0)
            continue;
        const TMediaFormat* format = FindMediaFormat(QStringView(name).mid(dot + 1));
        if (!format)
            continue;
        if (format->LeadsPair)
            m_leaders.insert(name.left(dot));
        // Only the last extension is cut, so "IMG_0001.CR2.xmp" is filed under "IMG_0001.CR2",
        // where a search by whole name finds it.
        if (IsCompanionKind(format->Kind))
            m_byStem[name.left(dot)].append({name, format->Kind == TMediaKind::Sidecar});
    }
    // Sorted here, among the few that matter, rather than the whole folder's listing.
    for (QList<TCandidate>& candidates : m_byStem)
        std::sort(candidates.begin(), candidates.end(), [](const TCandidate& a, const TCandidate& b) { return a.Name < b.Name; });
}

QList<TFolderPairs::TCandidate> TFolderPairs::Candidates(QStringView stem) const
{
    // Most names have no candidate at all: no key is made for them.
    if (m_byStem.isEmpty())
        return {};
    return m_byStem.value(stem.toString());
}

bool TFolderPairs::IsItem(QStringView name) const
{
    const TMediaFormat* format = FormatOfName(name);
    if (!format || !IsPhotoKind(format->Kind))
        return false;
    if (format->Kind == TMediaKind::Picture || m_leaders.isEmpty())
        return true;
    return !m_leaders.contains(Stem(name).toString());
}

QStringList TFolderPairs::CompanionsOf(const QString& name) const
{
    const TMediaFormat* format = FormatOfName(name);
    const bool leads = format && format->LeadsPair;
    QStringList found, travelling;
    for (const TCandidate& c : Candidates(Stem(name))) {
        // A sidecar follows any file of its stem, a raw file or clip only a leading picture. The
        // name test is needed because a raw file, clip or sidecar is among its own stem's
        // candidates.
        if (c.Name == name || !(c.Sidecar || leads))
            continue;
        found << c.Name;
        if (!c.Sidecar)
            travelling << c.Name;
    }
    // For IMG_1.HEIC beside IMG_1.MOV and IMG_1.MOV.xmp, the loop above finds the clip, and this
    // one finds the sidecar under the clip's whole name.
    for (const QString& whole : QStringList{name} + travelling)
        for (const TCandidate& c : Candidates(whole))
            if (c.Sidecar)
                found << c.Name;
    return found;
}
