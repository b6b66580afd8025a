#pragma once
// Picture formats by file-name extension, and facts read without decoding the picture.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QImageReader;

// Qt's format name for the path's extension, from the table of media kinds ("jpeg" for
// .jpg/.jpeg/.jpe/.jfif, "tiff" for .tif/.tiff, "bmp" for .dib/.rle ...), the lower-case
// extension itself for the rest.
QByteArray PictureFormatOf(const QString& path);

bool IsJpegFormat(const QByteArray& format);
bool IsGifFormat(const QByteArray& format);
// True when Qt has a writer for the format.
bool CanWriteFormat(const QByteArray& format);

// The largest picture that is turned or decoded: 30,000 pixels a side and 200 megapixels,
// above any camera's, panoramas included. A header is all it takes to claim more (a few
// hundred bytes claiming 65,000 x 65,000 would have the JPEG library allocate gigabytes), so
// sizes are checked from the header before anything is allocated.
constexpr int MaxPictureSide = 30000;
constexpr qint64 MaxPicturePixels = 200'000'000;
bool IsWithinPictureLimits(QSize size);

// True when Reader opens its picture as Format and as nothing else (the reader is set so).
bool CanRead(QImageReader& reader, const QByteArray& format);

// Width and height from the picture's header alone; an invalid size when it does not open.
QSize ReadPictureSize(const QString& path);

// The name of a pixel format: "1bit", "8bit", "15bit", "16bit", "24bit", "32bit" or "Custom".
QString PixelFormatName(QImage::Format format);
