#pragma once
// Reads the facts of a run's files a little ahead of the run, on a worker thread, so that
// journaling costs the run little more than writing its lines: the run takes each file's
// facts when it reaches the file, or reads them itself when the worker has not got there.
// The worker reads at most Ahead places beyond the furthest file the run has taken, so no fingerprint is much older than
// the operation it describes (a file changed in that moment is only left alone by an undo).
// A worker that got that far sleeps until the run has taken half of what it read: waking a
// thread costs more than reading a photo's ends, so it is not woken for every file.

#include "platform/journal/FileFacts.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class TFactsPrefetch {
public:
    static constexpr int Ahead = 32;

    // Starts reading Paths in their order.
    explicit TFactsPrefetch(QStringList paths);
    ~TFactsPrefetch();
    TFactsPrefetch(const TFactsPrefetch&) = delete;
    TFactsPrefetch& operator=(const TFactsPrefetch&) = delete;

    // The facts of Path, read now when they are not at hand.
    TFileFacts Take(const QString& path);

private:
    void Work();

    const QStringList m_paths;
    std::mutex m_mutex;
    std::condition_variable m_room;
    QHash<QString, TFileFacts> m_ready;
    QSet<QString> m_taken;        // read by the run itself: the worker leaves them
    QHash<QString, int> m_index;  // the place of each path in the list
    int m_reached = -1;           // the furthest place the run has taken
    int m_wakeAt = -1;            // the place the sleeping worker waits for the run to take
    bool m_stop = false;
    std::thread m_worker;
};
