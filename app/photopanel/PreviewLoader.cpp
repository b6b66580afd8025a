#include "app/photopanel/PreviewLoader.h"

#include "app/tools/RotateImage.h"
#include "platform/media/MediaKinds.h"
#include "platform/picture/PictureFormats.h"
#include "platform/picture/PictureTurn.h"
#include "platform/pixels/ScaledPicture.h"
#include "pluginapi/PhotoNode.h"

QImage LoadPreviewPicture(const QString& path, quint8 rotation, QSize bounds, QSize* fullSize)
{
    // HEIF, raw files and clips are never turned by the rotation commands: shown as their file
    // says, whatever code they carry.
    const TMediaFormat* format = MediaFormatOf(path);
    const bool turnedByCode = !format || format->Pixels == TPixelSource::Qt;
    // Code 1 follows a JPEG's EXIF orientation, as the reader turns it; other formats have none
    // to follow. The small picture is turned after decoding: the same pixels as turning the
    // file first, without the cost of a lossless turn of the whole JPEG.
    const bool asShown = !turnedByCode || (rotation == RotateAuto && IsJpegFormat(PictureFormatOf(path)));
    const PictureTurn turn = asShown ? PictureTurn::None : TurnOfCode(rotation);
    const bool swapped = IsQuarterTurn(turn);
    const TScaledPicture picture = ReadScaledPicture(path, swapped ? bounds.transposed() : bounds,
                                                     asShown ? TPictureOrientation::AsShown : TPictureOrientation::AsStored);
    if (picture.Image.isNull())
        return {};
    if (fullSize)
        *fullSize = swapped ? picture.FullSize.transposed() : picture.FullSize;
    return TurnImage(picture.Image, turn);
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
