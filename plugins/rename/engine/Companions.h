#pragma once
// A photo's companions (the RAW of a RAW+JPEG pair, sidecars, a phone's motion clip: which ones,
// TFolderPairs of platform/media says) take the photo's new base name with their own ending.

#include <QString>

namespace Companions {

// The name Companion takes when its photo goes from PhotoName to NewPhotoName: the new base
// name with the companion's own ending ("IMG_0001.CR2" -> "NEW.CR2", "IMG_0001.jpg.xmp" ->
// "NEW.jpg.xmp", "IMG_0001.CR2.xmp" -> "NEW.CR2.xmp").
QString NewName(const QString& companion, const QString& photoName, const QString& newPhotoName);

} // namespace Companions
