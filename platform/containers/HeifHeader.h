#pragma once
// What a HEIF picture's (HEIC, HEIF, AVIF) boxes say, through libheif: its size and its EXIF
// block; the file's structure is read, its pictures are not decoded.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

// The primary picture's size as stored (its "ispe" box), before the turns and mirrors the file
// asks a viewer to apply: a JPEG's size is its frame's before its Orientation tag too, so a
// HEIC made from a JPEG gives the JPEG's size. Nothing for a missing, broken or empty file.
// Safe on any thread.
std::optional<QSize> ReadHeifSize(const QString& path);

// The primary picture's EXIF block as a TIFF structure (from its byte-order mark on); empty
// when it has none or the file does not open. Exiv2 0.27's reader misses the block of a
// picture stored as a grid of tiles, which is how phones and libheif's encoder store them.
QByteArray ReadHeifExif(const QString& path);
