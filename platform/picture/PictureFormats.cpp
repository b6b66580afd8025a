/*
 * Names a picture's format from its path and answers questions about size and pixel depth.
 * Picture::Load picks its reader by PictureFormatOf and holds the header's size against
 * IsWithinPictureLimits before it returns a picture. ReadPictureSize relies on ReadPictureHeader,
 * which itself calls PictureFormatOf.
 */
#include "platform/picture/PictureFormats.h"

#include "platform/media/MediaKinds.h"
#include "platform/picture/Picture.h"

#include <QImageWriter>

QByteArray PictureFormatOf(const QString& path)
{
    const TMediaFormat* format = MediaFormatOf(path);
    if (format && format->QtFormat)
        return format->QtFormat;
    // An extension beyond the table may still name a format Qt reads (webp).
    return FileExtension(path).toString().toLower().toLatin1();
}

// An exact comparison: "jpg" or "JPEG" does not match, so pass the name PictureFormatOf returns.
bool IsJpegFormat(const QByteArray& format) { return format == "jpeg"; }
bool IsGifFormat(const QByteArray& format) { return format == "gif"; }

bool CanWriteFormat(const QByteArray& format)
{
    return QImageWriter::supportedImageFormats().contains(format);
}

bool IsWithinPictureLimits(QSize size)
{
    // Both sides can pass and the area still fail: 20,000 x 10,000 is just allowed, 20,000 x
    // 10,001 is not. An invalid size fails too, so Picture::Load tests isValid first.
    return size.width() > 0 && size.height() > 0 && size.width() <= MaxPictureSide
        && size.height() <= MaxPictureSide && qint64(size.width()) * size.height() <= MaxPicturePixels;
}

QSize ReadPictureSize(const QString& path)
{
    const std::optional<PictureHeader> header = ReadPictureHeader(path);
    return header ? header->size : QSize();
}

QString PixelFormatName(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return QStringLiteral("1bit");
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8: return QStringLiteral("8bit");
    case QImage::Format_RGB555: return QStringLiteral("15bit");
    case QImage::Format_RGB16:
    case QImage::Format_RGB444: return QStringLiteral("16bit");
    case QImage::Format_RGB888:
    case QImage::Format_BGR888: return QStringLiteral("24bit");
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied: return QStringLiteral("32bit");
    // Also the answer for Format_Invalid, when the header did not reveal a pixel format.
    default: return QStringLiteral("Custom");
    }
}
