#include "plugins/rename/engine/Companions.h"
#include "platform/media/MediaKinds.h"

#include <algorithm>

namespace {

// A companion's kind, from the table of media kinds; nullptr for any other extension.
const TMediaFormat* KindOf(QStringView extension)
{
    const TMediaFormat* format = FindMediaFormat(extension);
    return format && IsCompanionKind(format->Kind) ? format : nullptr;
}

QStringView BaseName(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? name : name.left(dot);
}

} // namespace

TCompanionIndex::TCompanionIndex(const QStringList& folderNames)
{
    for (const QString& name : folderNames) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot <= 0)
            continue;
        if (const TMediaFormat* kind = KindOf(QStringView(name).mid(dot + 1)))
            m_byStem[name.left(dot)].append({name, kind->Kind == TMediaKind::Sidecar});
    }
    // Sorted here, among the few that matter, rather than the whole folder's listing.
    for (QList<TCandidate>& candidates : m_byStem)
        std::sort(candidates.begin(), candidates.end(), [](const TCandidate& a, const TCandidate& b) { return a.Name < b.Name; });
}

QStringList TCompanionIndex::Of(const QString& photoName) const
{
    QStringList found;
    for (const TCandidate& c : m_byStem.value(BaseName(photoName).toString()))
        if (c.Name != photoName)
            found << c.Name;
    for (const TCandidate& c : m_byStem.value(photoName))
        if (c.Sidecar)
            found << c.Name;
    return found;
}

namespace Companions {

QString NewName(const QString& companion, const QString& photoName, const QString& newPhotoName)
{
    if (companion.startsWith(photoName + QLatin1Char('.')))
        return newPhotoName + companion.mid(photoName.size());
    return BaseName(newPhotoName).toString() + companion.mid(BaseName(photoName).size());
}

} // namespace Companions
