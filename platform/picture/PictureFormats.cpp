/*
 * Maps paths to Qt format names and answers questions about formats, sizes and pixel layouts. The
 * format tests compare with the names PictureFormatOf returns, so they need its result and not a
 * raw extension: "jpg" is no JPEG to IsJpegFormat.
 */
#include "platform/picture/PictureFormats.h"

#include "platform/picture/Picture.h"

#include <QFileInfo>
#include <QImageWriter>

QByteArray PictureFormatOf(const QString& path)
{
    // The part after the last dot: "a.b.JPG" gives "jpg", and a name without a dot gives an empty
    // format.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    static const QHash<QByteArray, QByteArray> aliases = {
        {"jpg", "jpeg"}, {"jpe", "jpeg"}, {"jfif", "jpeg"}, {"tif", "tiff"}, {"dib", "bmp"},
        {"rle", "bmp"},  {"vst", "tga"},  {"vda", "tga"},   {"icb", "tga"},  {"pcc", "pcx"},
        {"pdd", "psd"},
    };
    return aliases.value(suffix, suffix);
}

bool IsJpegFormat(const QByteArray& format) { return format == "jpeg"; }
bool IsGifFormat(const QByteArray& format) { return format == "gif"; }

bool CanWriteFormat(const QByteArray& format)
{
    return QImageWriter::supportedImageFormats().contains(format);
}

bool IsWithinPictureLimits(QSize size)
{
    // The pixel limit is tighter than two full sides: 30,000 x 6,666 (199,980,000) passes, 30,000
    // x 6,667 (200,010,000) does not.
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
    // Named by the bits it uses, while RGB444 and RGB32 below are named by the bits they occupy.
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
    default: return QStringLiteral("Custom");
    }
}
