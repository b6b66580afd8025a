#pragma once
// The date tags of a JPEG read by walking its EXIF directories, without decoding the whole
// block: ReadExif spends ten times longer, most of it building every tag, and sorting or
// classifying a folder reads the date of every photo, often again and again.

#include <QHash>
#include <QString>
#include <optional>

// The raw texts of DateTimeOriginal, DateTimeDigitized and DateTime (by those names) that
// the file's EXIF block holds, as ExifBlock::Value gives them, with SubSecTimeOriginal and
// OffsetTimeOriginal where the EXIF directory has them. Nothing when the quick walk
// cannot answer for sure: the name is no JPEG's, there is no block, a directory or value lies
// outside it, or it holds none of the three; ReadExif then settles it.
std::optional<QHash<QString, QString>> ScanJpegExifDates(const QString& path);
