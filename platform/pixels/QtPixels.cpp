#include "platform/pixels/PixelSources.h"

#include "platform/picture/PictureFormats.h"

#include "platform/exif/JpegSegments.h"

#include <QBuffer>
#include <QImageReader>
#include <QTransform>

QImageIOHandler::Transformations TurnOfOrientation(int orientation)
{
    switch (orientation) {
    case 2: return QImageIOHandler::TransformationMirror;
    case 3: return QImageIOHandler::TransformationRotate180;
    case 4: return QImageIOHandler::TransformationFlip;
    case 5: return QImageIOHandler::TransformationFlipAndRotate90;
    case 6: return QImageIOHandler::TransformationRotate90;
    case 7: return QImageIOHandler::TransformationMirrorAndRotate90;
    case 8: return QImageIOHandler::TransformationRotate270;
    default: return QImageIOHandler::TransformationNone;
    }
}

QImage Turned(QImage image, QImageIOHandler::Transformations turn)
{
    if (turn & (QImageIOHandler::TransformationMirror | QImageIOHandler::TransformationFlip))
        image = image.mirrored(turn & QImageIOHandler::TransformationMirror, turn & QImageIOHandler::TransformationFlip);
    if (turn & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

bool Fills(QSize size, QSize bounds)
{
    return !size.isEmpty() && (!bounds.isValid() || size.width() >= bounds.width() || size.height() >= bounds.height());
}

TScaledPicture DecodeScaled(QImageReader& reader, QSize bounds, QImageIOHandler::Transformations turn)
{
    reader.setAutoTransform(false);  // the turn is the caller's: the sizes below are as stored
    const bool quarter = turn & QImageIOHandler::TransformationRotate90;
    const QSize storedBounds = quarter ? bounds.transposed() : bounds;
    QSize size = reader.size();
    if (size.isValid() && !IsWithinPictureLimits(size))
        return {};
    if (size.isValid() && FitWithin(size, storedBounds) != size)
        reader.setScaledSize(FitWithin(size, storedBounds));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (!size.isValid()) {
        // A format whose header tells no size is brought down once decoded (Qt's allocation
        // limit guards that decode).
        size = image.size();
        image = image.scaled(FitWithin(size, storedBounds), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return {Turned(std::move(image), turn), quarter ? size.transposed() : size};
}

namespace {

// A camera's JPEG carries a small copy of its picture in its EXIF block. When that copy fills
// Bounds and has the picture's own proportions (some cameras pad a 3:2 picture into a 4:3
// thumbnail), it is decoded instead of the picture: a thumbnail then costs the file's head,
// not the whole file and its decode. Stored as the picture is, it takes the picture's turn.
std::optional<TScaledPicture> FromExifThumbnail(const QString& path, QSize bounds, QSize stored,
                                                QImageIOHandler::Transformations turn)
{
    if (!bounds.isValid() || stored.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> head = ReadJpegHead(path);
    QByteArray thumbnail = head ? ExifThumbnail(ExifPayload(*head)).toByteArray() : QByteArray();
    if (thumbnail.isEmpty())
        return std::nullopt;
    QBuffer buffer(&thumbnail);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QSize size = reader.size();
    const bool quarter = turn & QImageIOHandler::TransformationRotate90;
    const QSize storedBounds = quarter ? bounds.transposed() : bounds;
    const QSize wanted = FitWithin(stored, storedBounds);
    const QSize proportioned = FitWithin(stored, size);
    if (!size.isValid() || size.width() < wanted.width() || size.height() < wanted.height() ||
        qAbs(proportioned.width() - size.width()) > 1 || qAbs(proportioned.height() - size.height()) > 1)
        return std::nullopt;
    TScaledPicture picture = DecodeScaled(reader, bounds, turn);
    if (picture.Image.isNull())
        return std::nullopt;
    picture.FullSize = quarter ? stored.transposed() : stored;
    return picture;
}

}  // namespace

TScaledPicture ReadQtPicture(const QString& path, QSize bounds, TPictureOrientation orientation)
{
    const QByteArray format = PictureFormatOf(path);
    QImageReader reader(path, format);
    if (!CanRead(reader, format))
        return {};
    const QImageIOHandler::Transformations turn =
        orientation == TPictureOrientation::AsShown ? reader.transformation() : QImageIOHandler::TransformationNone;
    if (format == "jpeg")
        if (std::optional<TScaledPicture> small = FromExifThumbnail(path, bounds, reader.size(), turn))
            return *small;
    return DecodeScaled(reader, bounds, turn);
}
