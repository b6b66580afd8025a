#pragma once
// Pictures for the preview, made at the size they are shown for every kind of the media table
// (a JPEG is scaled by its decoder while decoding, a raw file shows its fitting preview, a
// clip one frame). Requests run on a worker thread; only the latest one's picture is delivered.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

// The picture at Path turned in memory as RotatePicture turns it for the rotation code (kinds
// the commands never turn: as their file says), no larger than Bounds with its proportions
// kept (never enlarged). Its full size, turned, goes to FullSize when given. A null image when
// the file is missing, gives no picture or exceeds the picture limits.
QImage LoadPreviewPicture(const QString& path, quint8 rotation, QSize bounds, QSize* fullSize = nullptr);

class TPreviewLoader : public QObject {
    Q_OBJECT
public:
    explicit TPreviewLoader(QObject* parent = nullptr);
    ~TPreviewLoader() override;

    // Starts loading; any earlier request's picture will not be delivered.
    void Request(const QString& path, quint8 rotation, QSize bounds);
    // No picture of the requests made so far will be delivered.
    void Cancel();

signals:
    // The latest request's picture (null when it did not load) and its full size.
    void Loaded(const QImage& image, QSize fullSize);

private:
    QThreadPool m_pool;
    quint64 m_latest = 0;
};
