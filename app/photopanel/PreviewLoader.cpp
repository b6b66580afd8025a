#include "app/photopanel/PreviewLoader.h"

#include "app/tools/RotateImage.h"
#include "platform/picture/Picture.h"

#include <QBuffer>
#include <QImageReader>

QSize PreviewSize(QSize size, QSize bounds)
{
    if (!bounds.isValid() || bounds.isEmpty() || (size.width() <= bounds.width() && size.height() <= bounds.height()))
        return size;
    return size.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage LoadPreviewPicture(const QString& path, quint8 rotation, QSize bounds, QSize* fullSize)
{
    try {
        std::optional<Picture> picture = Picture::Load(path);  // refuses what exceeds the limits
        if (!picture)
            return {};
        if (rotation != 0)
            RotatePicture(*picture, QString(), rotation);
        if (picture->Encoded().isEmpty()) {  // turned as pixels
            const QImage image = picture->Image();
            if (fullSize)
                *fullSize = image.size();
            const QSize fitted = PreviewSize(image.size(), bounds);
            return fitted == image.size() ? image : image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        QByteArray encoded = picture->Encoded();
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, picture->Format());
        reader.setAutoTransform(false);  // the rotation code alone decides the turn
        const QSize size = reader.size();
        if (fullSize)
            *fullSize = size;
        if (size.isValid())
            reader.setScaledSize(PreviewSize(size, bounds));
        QImage image = reader.read();
        if (fullSize && !size.isValid())
            *fullSize = image.size();
        return image;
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
