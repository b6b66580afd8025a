#pragma once
// Makes thumbnails on a thread pool for the UI thread. The caller says which pictures it
// wants now (what is on screen); a new request replaces whatever was asked before and has not
// started, so scrolling through a large folder never queues work for rows already gone. At
// most one job per pool thread is in flight.

#include "app/explorer/ThumbnailCache.h"

#include <QImage>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThreadPool>

class TThumbnailer : public QObject {
    Q_OBJECT
public:
    explicit TThumbnailer(TThumbnailCache cache = TThumbnailCache(), QObject* parent = nullptr);
    // Waits for the jobs in flight (one thumbnail each); the waiting ones are dropped.
    ~TThumbnailer() override;

    const TThumbnailCache& Cache() const { return m_cache; }

    // The pictures wanted now, most wanted first, at Size. Paths in flight are not started
    // twice.
    void Request(const QStringList& paths, TThumbnailSize size);
    // True when nothing waits and nothing is in flight.
    bool Idle() const { return m_pending.isEmpty() && m_running.isEmpty(); }

signals:
    // On the UI thread. Image is null when no thumbnail could be made.
    void ThumbnailReady(const QString& path, TThumbnailSize size, const QImage& image);

private:
    void StartJobs();
    void Finished(const QString& path, TThumbnailSize size, const QImage& image);

    TThumbnailCache m_cache;
    QThreadPool m_pool;
    QStringList m_pending;  // in the order wanted
    TThumbnailSize m_size = TThumbnailSize::Normal;
    QSet<QString> m_running;
};
