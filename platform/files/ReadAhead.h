#pragma once
// Reads something of each file a little ahead of a run, on a worker thread, so that the run
// finds it ready when it reaches the file, or reads it itself when the worker has not got
// there. The worker reads at most Ahead places beyond the furthest file the run has taken, so
// nothing it hands over is much older than the moment it is used (a file changed in that
// moment is read as it was a few files earlier). Once that far, the worker sleeps until the
// run has taken half of what it read: waking a thread costs more than reading a photo's head,
// so it is not woken for every file.

#include <QHash>
#include <QSet>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

template <typename T>
class TReadAhead {
public:
    static constexpr int Ahead = 32;
    using TReader = std::function<T(const QString& path)>;

    // Starts reading Paths in their order with Read, which runs on the worker thread too.
    TReadAhead(QStringList paths, TReader read) : m_paths(std::move(paths)), m_read(std::move(read))
    {
        for (int i = 0; i < m_paths.size(); ++i)
            m_index.insert(m_paths[i], i);
        m_worker = std::thread([this] { Work(); });
    }

    ~TReadAhead()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_room.notify_all();
        m_worker.join();
    }

    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    // What Read gives for Path: the worker's answer, or read now when it is not at hand.
    T Take(const QString& path)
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
                T value = std::move(*ready);
                m_ready.erase(ready);
                return value;
            }
        }
        return m_read(path);
    }

private:
    void Work()
    {
        for (int i = 0; i < m_paths.size(); ++i) {
            const QString& path = m_paths[i];
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                if (i - m_reached > Ahead) {
                    m_wakeAt = i - Ahead / 2;
                    m_room.wait(lock, [this] { return m_stop || m_wakeAt < 0; });
                }
                if (m_stop)
                    return;
                if (m_taken.contains(path))
                    continue;
            }
            T value = m_read(path);
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_taken.contains(path))
                m_ready.insert(path, std::move(value));
        }
    }

    const QStringList m_paths;
    const TReader m_read;
    std::mutex m_mutex;
    std::condition_variable m_room;
    QHash<QString, T> m_ready;
    QSet<QString> m_taken;        // read by the run itself: the worker leaves them
    QHash<QString, int> m_index;  // the place of each path in the list
    int m_reached = -1;           // the furthest place the run has taken
    int m_wakeAt = -1;            // the place the sleeping worker waits for the run to take
    bool m_stop = false;
    std::thread m_worker;
};
