#pragma once
// The preview picture: drawn centred, in proportion, stretched to the widget; a click asks for
// it again. Pictures from files are decoded off the UI thread at the widget's size and decoded
// again, larger, when the widget grows beyond them.

#include "app/photopanel/PhotoPanel.h"
#include "app/photopanel/PreviewLoader.h"

#include <QWidget>

class TPreviewImage : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewImage(QWidget* parent = nullptr);

    void Show(const TPreviewSource& source);
    // The picture shown (null when the preview is empty).
    const QImage& Image() const { return m_image; }
    TPreviewLoader& Loader() { return m_loader; }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSize Bounds() const;
    void SetImage(const QImage& image);

    TPreviewLoader m_loader;
    QImage m_image;
    QString m_path;      // the file shown or being loaded; empty for a plug-in's picture
    quint8 m_rotation = 0;
    QSize m_fullSize;    // the file's picture at full size, turned
};
