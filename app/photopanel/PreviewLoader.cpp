#include "app/photopanel/PreviewLoader.h"

#include "app/tools/RotateImage.h"
#include "platform/exif/ExifBlock.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureTurn.h"
#include "pluginapi/PhotoNode.h"

#include <QBuffer>
#include <QImageReader>

QSize PreviewSize(QSize size, QSize bounds)
{
    if (!bounds.isValid() || bounds.isEmpty() || (size.width() <= bounds.width() && size.height() <= bounds.height()))
        return size;
    return size.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

namespace {

// The turn RotatePicture gives the picture for Code: code 1 follows a JPEG's EXIF orientation
// (other formats have none to follow).
PictureTurn TurnFor(const Picture& picture, quint8 code)
{
    if (code != RotateAuto || picture.Kind() != PictureKind::Jpeg)
        return TurnOfCode(code);
    const ExifBlock exif = ReadJpegExif(picture.Encoded());
    return exif.HasExif() ? TurnOfCode(CodeOfOrientation(exif.Orientation())) : PictureTurn::None;
}

} // namespace

QImage LoadPreviewPicture(const QString& path, quint8 rotation, QSize bounds, QSize* fullSize)
{
    try {
        std::optional<Picture> picture = Picture::Load(path);  // refuses what exceeds the limits
        if (!picture)
            return {};
        // The small picture is turned after decoding: the same pixels as turning the file
        // first, without the cost of a lossless turn of the whole JPEG.
        const PictureTurn turn = TurnFor(*picture, rotation);
        const bool swapped = IsQuarterTurn(turn);
        QByteArray encoded = picture->Encoded();
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, picture->Format());
        reader.setAutoTransform(false);  // the rotation code alone decides the turn
        QSize size = reader.size();
        if (size.isValid())
            reader.setScaledSize(PreviewSize(size, swapped ? bounds.transposed() : bounds));
        QImage image = reader.read();
        if (image.isNull())
            return {};
        if (!size.isValid()) {  // a format whose header tells no size: brought down after decoding
            size = image.size();
            image = image.scaled(PreviewSize(size, swapped ? bounds.transposed() : bounds), Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
        }
        if (fullSize)
            *fullSize = swapped ? size.transposed() : size;
        return TurnImage(image, turn);
    } catch (...) {
        return {};  // an unreadable picture is no error of the preview
    }
}

TPreviewLoader::TPreviewLoader(QObject* parent) : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
    setObjectName(QStringLiteral("PreviewLoader"));
}

TPreviewLoader::~TPreviewLoader()
{
    m_pool.clear();
    m_pool.waitForDone();  // the running decode ends before the loader it reports to
}

void TPreviewLoader::Request(const QString& path, quint8 rotation, QSize bounds)
{
    Cancel();
    const quint64 request = m_latest;
    m_pool.start([this, request, path, rotation, bounds] {
        QSize fullSize;
        const QImage image = LoadPreviewPicture(path, rotation, bounds, &fullSize);
        QMetaObject::invokeMethod(this, [this, request, image, fullSize] {
            if (request == m_latest)
                emit Loaded(image, fullSize);
        }, Qt::QueuedConnection);
    });
}

void TPreviewLoader::Cancel()
{
    ++m_latest;
    // Requests not yet started are dropped; the running one finishes unheard.
    m_pool.clear();
}
