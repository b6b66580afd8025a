/*
 * Finds the files that belong to a photo and works out their names after the photo is renamed. The
 * index files each candidate under its name without the last extension, and a lookup tries the
 * photo's base name and then its whole name.
 */
#include "plugins/rename/engine/Companions.h"

#include <algorithm>

namespace {

struct TCompanionKind {
    const char* Extension;
    // True lets "IMG.jpg.xmp" belong to "IMG.jpg"; a RAW or a clip matches by base name alone.
    bool Sidecar;  // may follow the photo's whole name as well as its base name
};

const TCompanionKind Kinds[] = {
    // RAW files
    {"cr2", false}, {"cr3", false}, {"nef", false}, {"arw", false},
    {"dng", false}, {"orf", false}, {"rw2", false}, {"raf", false},
    // sidecars
    {"xmp", true}, {"aae", true}, {"thm", true},
    // a phone's motion clip
    {"mov", false}, {"mp4", false},
};

const TCompanionKind* KindOf(QStringView extension)
{
    for (const TCompanionKind& kind : Kinds)
        if (extension.compare(QLatin1String(kind.Extension), Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

QStringView BaseName(QStringView name)
{
    // A dot in first place starts a hidden file's name, not an extension, so ".xmp" stays whole.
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
        // The stem keeps its case: "img.xmp" is no companion of "IMG.jpg", whereas "IMG.XMP" is.
        if (const TCompanionKind* kind = KindOf(QStringView(name).mid(dot + 1)))
            m_byStem[name.left(dot)].append({name, kind->Sidecar});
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
    // "IMG.jpg.xmp" was filed under "IMG.jpg", which the base name "IMG" does not reach.
    for (const TCandidate& c : m_byStem.value(photoName))
        if (c.Sidecar)
            found << c.Name;
    return found;
}

namespace Companions {

QString NewName(const QString& companion, const QString& photoName, const QString& newPhotoName)
{
    // Tested first, because cutting at the base name would keep the photo's old extension: renamed
    // to "NEW.png", "IMG.jpg.xmp" must become "NEW.png.xmp".
    if (companion.startsWith(photoName + QLatin1Char('.')))
        return newPhotoName + companion.mid(photoName.size());
    return BaseName(newPhotoName).toString() + companion.mid(BaseName(photoName).size());
}

} // namespace Companions
