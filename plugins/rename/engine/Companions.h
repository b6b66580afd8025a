#pragma once
// A photo's companions: the files beside it that belong to it and travel with it (the RAW of
// a RAW+JPEG pair, sidecars, a phone's motion clip). A companion has the photo's base name and
// an extension of a companion kind of the table of media kinds (platform/media), matched
// without regard to case; a sidecar may also carry the photo's whole name ("IMG_0001.jpg.xmp").

#include <QHash>
#include <QString>
#include <QStringList>

// The possible companions among the names of one folder, indexed once, so that each photo of
// a large folder is answered without going through the whole folder again.
class TCompanionIndex {
public:
    explicit TCompanionIndex(const QStringList& folderNames);  // in any order
    // The companions of the photo named PhotoName, in the order of their names.
    QStringList Of(const QString& photoName) const;

private:
    struct TCandidate {
        QString Name;
        bool Sidecar;
    };
    QHash<QString, QList<TCandidate>> m_byStem;  // name without its last extension -> candidates
};

namespace Companions {

// The name Companion takes when its photo goes from PhotoName to NewPhotoName: the new base
// name with the companion's own ending ("IMG_0001.CR2" -> "NEW.CR2", "IMG_0001.jpg.xmp" ->
// "NEW.jpg.xmp").
QString NewName(const QString& companion, const QString& photoName, const QString& newPhotoName);

} // namespace Companions
