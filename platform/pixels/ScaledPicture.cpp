/*
 * Looks up a path's format in the media table to choose the reader for its pixels, and holds the
 * size fitting those readers share.
 */
#include "platform/pixels/ScaledPicture.h"

#include "platform/pixels/PixelSources.h"

TScaledPicture ReadScaledPicture(const QString& path, QSize bounds, TPictureOrientation orientation)
{
    const TMediaFormat* format = MediaFormatOf(path);
    // An extension the table does not know may still name a format Qt reads.
    switch (format ? format->Pixels : TPixelSource::Qt) {
    case TPixelSource::Qt: return ReadQtPicture(path, bounds, orientation);
    case TPixelSource::Heif: return ReadHeifPicture(path, bounds);
    case TPixelSource::RawPreview: return ReadRawPreview(path, bounds);
    case TPixelSource::VideoFrame: return ReadVideoFrame(path, bounds);
    case TPixelSource::None: break;
    }
    return {};
}

QSize FitWithin(QSize size, QSize bounds)
{
    if (!bounds.isValid() || bounds.isEmpty() || (size.width() <= bounds.width() && size.height() <= bounds.height()))
        return size;
    // Scaling can round a thin side to nothing: 10000 x 10 within 100 x 100 comes to 100 x 0,
    // which is raised to 100 x 1 so the size is not empty.
    return size.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

std::optional<TMediaKind> PictureKindOf(QStringView path)
{
    const TMediaFormat* format = MediaFormatOf(path);
    if (!format || format->Kind == TMediaKind::Sidecar)
        return std::nullopt;
    return format->Kind;
}
