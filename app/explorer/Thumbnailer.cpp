#include "app/explorer/Thumbnailer.h"

#include <QThread>

TThumbnailer::TThumbnailer(TThumbnailCache cache, QObject* parent) : QObject(parent), m_cache(std::move(cache))
{
    // Decoding is processor-bound: one job per core, below the UI thread's priority so
    // scrolling stays smooth while they run.
    m_pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
    m_pool.setThreadPriority(QThread::LowPriority);
}

TThumbnailer::~TThumbnailer()
{
    m_pending.clear();
    m_pool.waitForDone();
}

void TThumbnailer::Request(const QStringList& paths, TThumbnailSize size)
{
    m_pending.clear();
    m_size = size;
    for (const QString& path : paths)
        if (!m_running.contains(path))
            m_pending << path;
    StartJobs();
}

void TThumbnailer::StartJobs()
{
    while (!m_pending.isEmpty() && m_running.size() < m_pool.maxThreadCount()) {
        const QString path = m_pending.takeFirst();
        m_running.insert(path);
        const TThumbnailSize size = m_size;
        // The destructor waits for every job, so this object outlives them; the result is
        // handed back through the event queue.
        m_pool.start([this, path, size] {
            const QImage image = m_cache.Thumbnail(path, size);
            QMetaObject::invokeMethod(this, [this, path, size, image] { Finished(path, size, image); },
                                      Qt::QueuedConnection);
        });
    }
}

void TThumbnailer::Finished(const QString& path, TThumbnailSize size, const QImage& image)
{
    m_running.remove(path);
    StartJobs();
    emit ThumbnailReady(path, size, image);
}
