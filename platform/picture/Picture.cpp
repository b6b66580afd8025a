#include "platform/picture/Picture.h"

#include "platform/picture/JpegTransform.h"
#include "platform/picture/PictureFormats.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace {

bool CanRead(const QByteArray& data, const QByteArray& format)
{
    QByteArray shared = data;  // QBuffer wants a non-const array; this only shares it
    QBuffer buffer(&shared);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    return reader.canRead() && reader.format() == format;
}

}  // namespace

Picture::Picture(QString path, PictureKind kind, QByteArray format, QByteArray encoded)
    : m_path(std::move(path)), m_kind(kind), m_format(std::move(format)), m_encoded(std::move(encoded))
{
}

std::optional<Picture> Picture::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.readAll();
    const QByteArray format = PictureFormatOf(path);
    if (IsJpegFormat(format)) {
        // The header is enough: a JPEG is turned without decoding its pixels.
        if (!JpegSize(data))
            return std::nullopt;
        return Picture(path, PictureKind::Jpeg, format, std::move(data));
    }
    if (!CanRead(data, format))
        return std::nullopt;
    return Picture(path, IsGifFormat(format) ? PictureKind::Gif : PictureKind::Bitmap, format, std::move(data));
}

QImage Picture::Image() const
{
    if (m_image.isNull() && !m_encoded.isEmpty())
        m_image = QImage::fromData(m_encoded, m_format.constData());
    return m_image;
}

void Picture::SetEncoded(QByteArray encoded)
{
    m_encoded = std::move(encoded);
    m_image = QImage();
}

void Picture::SetImage(QImage image)
{
    m_image = std::move(image);
    m_encoded.clear();
}
