#pragma once
// The size of a HEIF picture (HEIC, HEIF, AVIF) from its boxes, through libheif: the file's
// structure is read, its pictures are not decoded.

#include <QSize>
#include <QString>
#include <optional>

// The primary picture's size as stored (its "ispe" box), before the turns and mirrors the file
// asks a viewer to apply: a JPEG's size is its frame's before its Orientation tag too, so a
// HEIC made from a JPEG gives the JPEG's size. Nothing for a missing, broken or empty file.
// Safe on any thread.
std::optional<QSize> ReadHeifSize(const QString& path);
