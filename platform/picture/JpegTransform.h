#pragma once
// Lossless JPEG turns through TurboJPEG (libjpeg's transform code, as jpegtran): the
// compressed blocks are rearranged, never decoded to pixels.

#include "platform/picture/PictureTurn.h"

#include <QByteArray>
#include <QSize>
#include <optional>

// Jpeg turned with partial edge blocks trimmed and every extra marker (EXIF, XMP, ICC,
// comments) copied. Nothing when the data is no JPEG TurboJPEG can transform or its header
// claims a picture beyond the picture limits (PictureFormats.h).
std::optional<QByteArray> TurnJpeg(const QByteArray& jpeg, PictureTurn turn);

// Width and height from the JPEG header; nothing when it is no JPEG.
std::optional<QSize> JpegSize(const QByteArray& jpeg);
