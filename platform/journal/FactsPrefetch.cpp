/*
 * Reads file facts on a worker thread in list order and hands them to the run through a map under
 * one mutex. Take marks a path as taken, so the worker skips it or drops what it read. Files are
 * read outside the lock, so neither side waits for the other's disk access.
 */
#include "platform/journal/FactsPrefetch.h"

TFactsPrefetch::TFactsPrefetch(QStringList paths) : m_paths(std::move(paths))
{
    for (int i = 0; i < m_paths.size(); ++i)
        m_index.insert(m_paths[i], i);
    m_worker = std::thread([this] { Work(); });
}

TFactsPrefetch::~TFactsPrefetch()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_room.notify_all();
    m_worker.join();
}

void TFactsPrefetch::Work()
{
    for (int i = 0; i < m_paths.size(); ++i) {
        const QString& path = m_paths[i];
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (i - m_reached > Ahead) {
                // With nothing taken, m_reached is -1: places 0 to 31 are read, and at place 32
                // the distance is 33, so the worker sleeps until place 16 is taken.
                m_wakeAt = i - Ahead / 2;
                m_room.wait(lock, [this] { return m_stop || m_wakeAt < 0; });
            }
            if (m_stop)
                return;
            if (m_taken.contains(path))
                continue;
        }
        const TFileFacts facts = FileFacts::Read(path);
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_taken.contains(path))
            m_ready.insert(path, facts);
    }
}

TFileFacts TFactsPrefetch::Take(const QString& path)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_taken.insert(path);
        if (const int place = m_index.value(path, -1); place > m_reached) {
            m_reached = place;
            if (m_wakeAt >= 0 && m_reached >= m_wakeAt) {
                m_wakeAt = -1;
                m_room.notify_one();
            }
        }
        const auto ready = m_ready.find(path);
        if (ready != m_ready.end()) {
            const TFileFacts facts = *ready;
            m_ready.erase(ready);
            return facts;
        }
    }
    return FileFacts::Read(path);
}
