/*
 * Shows the picture a TPreviewSource names. A plug-in's image is displayed at once; a file goes to
 * m_loader, whose Loaded signal later delivers the picture and its full size, and the previous
 * picture stays visible until then. m_path is non-empty only for file pictures, which lets
 * resizeEvent ask for a larger decode.
 */
#include "app/photopanel/PreviewImage.h"
#include "platform/pixels/ScaledPicture.h"

#include <QMouseEvent>
#include <QPainter>

TPreviewImage::TPreviewImage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ImgPreview"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Rafraîchir l'image"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(&m_loader, &TPreviewLoader::Loaded, this, [this](const QImage& image, QSize fullSize) {
        m_fullSize = fullSize;
        SetImage(image);
    });
}

void TPreviewImage::Show(const TPreviewSource& source)
{
    switch (source.kind) {
    case TPreviewSource::Unchanged:
        return;
    case TPreviewSource::PluginImage:
        // Cancelling keeps a file still being decoded from replacing this image later.
        m_loader.Cancel();
        m_path.clear();
        SetImage(source.image);
        return;
    case TPreviewSource::PictureFile:
        m_path = source.path;
        m_rotation = source.rotation;
        m_fullSize = QSize();
        m_loader.Request(m_path, m_rotation, Bounds());
        return;
    case TPreviewSource::Empty:
        m_loader.Cancel();
        m_path.clear();
        SetImage(QImage());
        return;
    }
}

// Counted in device pixels: a widget of 100 x 50 at ratio 2 is first raised to 100 x 64, giving
// 200 x 128.
QSize TPreviewImage::Bounds() const
{
    // Not laid out yet: a modest size; the first real resize decodes it larger when needed.
    return size().expandedTo(QSize(64, 64)) * devicePixelRatioF();
}

void TPreviewImage::SetImage(const QImage& image)
{
    m_image = image;
    update();
}

void TPreviewImage::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRect target(QPoint(), m_image.size().scaled(size(), Qt::KeepAspectRatio));
    target.moveCenter(rect().center());
    painter.drawImage(target, m_image);
}

void TPreviewImage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Grown beyond a picture that was decoded smaller than its file: decode it again, larger.
    if (m_path.isEmpty() || m_image.isNull() || !m_fullSize.isValid())
        return;
    // A 4000 x 3000 file decoded 400 wide is requested again when the widget reaches 800 x 600
    // device pixels; shrinking needs no request, since paintEvent scales down.
    if (FitWithin(m_fullSize, Bounds()).width() > m_image.width())
        m_loader.Request(m_path, m_rotation, Bounds());
}

void TPreviewImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
    QWidget::mouseReleaseEvent(event);
}
