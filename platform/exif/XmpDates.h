#pragma once
// The dates an XMP packet gives a photo: scanners and editors write them there when the
// picture has no EXIF date, or keep the true one there beside a damaged EXIF block.

#include <QList>
#include <QString>

struct TXmpDate {
    QString key;   // Exiv2's key ("Xmp.exif.DateTimeOriginal")
    QString text;  // ISO 8601 as written ("2005-12-25T14:30:00.25+01:00")
};

// The date properties Keys names that the file's XMP holds, in Keys' order. A JPEG's packet is
// read from its own segment, so a broken EXIF block beside it loses nothing; other files
// through Exiv2's reader. Empty for a file without XMP, unreadable or missing.
QList<TXmpDate> ReadXmpDates(const QString& path, const QList<const char*>& keys);
