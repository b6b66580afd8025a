/*
 * Builds a companion's new name by swapping the photo's part and keeping the rest.
 */
#include "plugins/rename/engine/Companions.h"

namespace {

QStringView BaseName(QStringView name)
{
    // A leading dot starts no ending: ".photo" is all base name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? name : name.left(dot);
}

} // namespace

namespace Companions {

QString NewName(const QString& companion, const QString& photoName, const QString& newPhotoName)
{
    // Tried first so that a changed photo ending carries over: "A.jpg.xmp" follows "B.jpeg" as
    // "B.jpeg.xmp".
    if (companion.startsWith(photoName + QLatin1Char('.')))
        return newPhotoName + companion.mid(photoName.size());
    return BaseName(newPhotoName).toString() + companion.mid(BaseName(photoName).size());
}

} // namespace Companions
