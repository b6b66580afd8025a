#include "platform/picture/Picture.h"

#include "platform/picture/JpegTransform.h"
#include "platform/picture/PictureFormats.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <climits>

namespace {

bool IsReadableFormat(const QByteArray& format)
{
    // Asked once and kept for the life of the process, so formats added to Qt later are not
    // noticed.
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains(format);
}

// A BMP whose rows are stored from the top says so by a negative height, which Qt's reader
// passes on as the size.
QSize HeaderSize(const QImageReader& reader)
{
    const QSize size = reader.size();
    if (reader.format() == "bmp" && size.height() < 0 && size.height() > INT_MIN)
        return QSize(size.width(), -size.height());
    return size;
}

PictureKind KindOf(const QByteArray& format)
{
    if (IsJpegFormat(format))
        return PictureKind::Jpeg;
    return IsGifFormat(format) ? PictureKind::Gif : PictureKind::Bitmap;
}

}  // namespace

// A format Qt has no reader for would make the reader guess from the content (and read every
// file of an unknown kind): refused first.
bool CanRead(QImageReader& reader, const QByteArray& format)
{
    if (!IsReadableFormat(format))
        return false;
    reader.setDecideFormatFromContent(false);
    return reader.canRead() && reader.format() == format;
}

Picture::Picture(QString path, PictureKind kind, QByteArray format, QByteArray encoded)
    : m_path(std::move(path)), m_kind(kind), m_format(std::move(format)), m_encoded(std::move(encoded))
{
}

std::optional<Picture> Picture::Load(const QString& path, PictureLoadError* error)
{
    const auto fail = [&](PictureLoadError::Reason reason, QSize size = {}) {
        if (error)
            *error = {reason, size};
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(PictureLoadError::Unreadable);
    QByteArray data = file.readAll();
    const QByteArray format = PictureFormatOf(path);
    PictureKind kind = PictureKind::Jpeg;
    QSize size;
    if (IsJpegFormat(format)) {
        // The header is enough: a JPEG is turned without decoding its pixels.
        const std::optional<QSize> jpegSize = JpegSize(data);
        if (!jpegSize)
            return fail(PictureLoadError::Unreadable);
        size = *jpegSize;
    } else {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        if (!CanRead(reader, format))
            return fail(PictureLoadError::Unreadable);
        size = HeaderSize(reader);  // invalid when the format's header tells none
        kind = KindOf(format);
    }
    if (size.isValid() && !IsWithinPictureLimits(size))
        return fail(PictureLoadError::TooLarge, size);
    return Picture(path, kind, format, std::move(data));
}

std::optional<PictureHeader> ReadPictureHeader(const QString& path)
{
    const QByteArray format = PictureFormatOf(path);
    QImageReader reader(path, format);
    if (!CanRead(reader, format))
        return std::nullopt;
    const QSize size = HeaderSize(reader);
    if (!size.isValid())
        return std::nullopt;
    return PictureHeader{KindOf(format), size, reader.imageFormat()};
}

QImage Picture::Image() const
{
    // A failed decode leaves m_image null, so the next call tries again. After SetImage there are
    // no bytes to decode and the given pixels are returned.
    if (m_image.isNull() && !m_encoded.isEmpty())
        m_image = QImage::fromData(m_encoded, m_format.constData());
    return m_image;
}

void Picture::SetEncoded(QByteArray encoded)
{
    m_encoded = std::move(encoded);
    // Image decodes only while m_image is null; pixels kept here would go on showing the old
    // picture.
    m_image = QImage();
}

void Picture::SetImage(QImage image)
{
    m_image = std::move(image);
    m_encoded.clear();
}
