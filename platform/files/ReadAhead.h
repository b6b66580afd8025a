#pragma once
// Reads something of each file of a list known in advance on a pool thread, so that the one
// walking the list (the walker) finds it read when it gets there. The list is cut into batches
// of consecutive files and whoever claims a batch first reads it: one atomic per batch, no
// lock, and neither side ever waits for the other. The walker reads for itself a batch it
// claimed, one the worker is still reading, and a file it asks out of the list's order.
//
// Two orders (their measurements: bench/README.md):
//   - Follow: the worker reads at most Window batches beyond the walker's, then stops until
//     the walker enters its next batch, so what it hands over was read moments before use (a
//     run's journal records each file as it is just before the run touches it). Once a batch:
//     waking the worker costs more than reading a photo's head. The walker may pass files by.
//   - Meet: the worker reads from the last batch back while the walker goes from the first, and
//     the two meet once, somewhere in the middle (a recount, which asks for every file in the
//     list's order as fast as it can: the two cores share it). A batch is consecutive files,
//     mostly of one folder, so the two never read one folder's files in turn.

#include <QHash>
#include <QStringList>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>

template <typename T>
class TReadAhead {
public:
    enum class TOrder { Follow, Meet };
    static constexpr int FollowBatch = 16, Window = 2, MeetBatch = 128;
    // The furthest a Follow worker reads beyond the walker's batch.
    static constexpr int Ahead = FollowBatch * Window;

    // Reads Paths[i] into Answers[i] for one batch, on the worker's thread.
    using TReadBatch = std::function<void(std::span<const QString> paths, std::span<T> answers)>;

    // A batch read file by file with Read.
    static TReadBatch EachFile(std::function<T(const QString& path)> read)
    {
        return [read = std::move(read)](std::span<const QString> paths, std::span<T> answers) {
            for (size_t i = 0; i < paths.size(); ++i)
                answers[i] = read(paths[i]);
        };
    }

    // A Meet worker starts at once (a list of one batch needs none); a Follow worker when the
    // walker takes its first file.
    TReadAhead(QStringList paths, TReadBatch read, TOrder order)
        : m_paths(std::move(paths)), m_read(std::move(read)), m_order(order),
          m_batchSize(order == TOrder::Follow ? FollowBatch : MeetBatch),
          m_batches(int((m_paths.size() + m_batchSize - 1) / m_batchSize)),
          m_states(std::make_unique<std::atomic<int>[]>(size_t(m_batches))),
          m_answers(std::make_unique<T[]>(size_t(m_paths.size())))
    {
        for (int batch = 0; batch < m_batches; ++batch)
            m_states[batch].store(Free, std::memory_order_relaxed);
        if (m_order == TOrder::Follow)
            for (int place = 0; place < m_paths.size(); ++place)
                if (!m_places.contains(m_paths[place]))
                    m_places.insert(m_paths[place], place);
        m_pool.setMaxThreadCount(1);
        if (m_order == TOrder::Meet && m_batches > 1)
            StartWorker();
    }

    // Stops the worker at the end of the batch it is reading.
    ~TReadAhead()
    {
        m_stop.store(true, std::memory_order_relaxed);
        m_pool.waitForDone();
    }

    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    // What the worker read for Path when it is there to take; nothing when the walker must read
    // it itself. Taking a file moves the walker's place after it, except in Meet order for a
    // file out of the list's order; a file before the place is never answered.
    std::optional<T> Take(const QString& path)
    {
        int place = -1;
        if (m_next < m_paths.size() && (m_paths[m_next].constData() == path.constData() || m_paths[m_next] == path))
            place = m_next;
        else if (m_order == TOrder::Follow)
            place = m_places.value(path, -1);
        if (place < m_next)
            return std::nullopt;
        m_next = place + 1;
        const int batch = place / m_batchSize;
        if (batch != m_walkerBatch) {
            m_walkerBatch = batch;
            int free = Free;
            const bool mine = m_states[batch].compare_exchange_strong(free, Walker, std::memory_order_acq_rel);
            if (m_order == TOrder::Follow) {
                // Sequentially consistent with the worker's stop below: one of the two sees
                // the other, so a worker is never left asleep with room to read.
                m_reach.store(batch + Window);
                if (!m_working.load())
                    StartWorker();
            }
            if (mine)
                return std::nullopt;
        }
        if (m_states[batch].load(std::memory_order_acquire) == Read)
            return std::move(m_answers[place]);
        return std::nullopt;
    }

    // True when no worker runs: it has read all it may for now, or everything.
    bool Idle() const { return !m_working.load(); }

private:
    enum TState : int { Free, Walker, Reading, Read };

    void StartWorker()
    {
        if (m_working.exchange(true))
            return;
        m_pool.start([this] {
            try {
                m_order == TOrder::Follow ? Follow() : Meet();
            } catch (...) {
                // Out of memory: the batch left Reading is read by the walker, like all the rest.
                m_stop.store(true, std::memory_order_relaxed);
            }
            m_working.store(false);
            // The walker may have moved on after the worker's last look, and saw it working.
            if (m_order == TOrder::Follow && !m_stop.load(std::memory_order_relaxed) && NextToFollow() >= 0)
                StartWorker();
        });
    }

    bool Claim(int batch)
    {
        int free = Free;
        return m_states[batch].compare_exchange_strong(free, Reading, std::memory_order_acq_rel);
    }

    void ReadBatch(int batch)
    {
        const int first = batch * m_batchSize, count = std::min<int>(m_batchSize, int(m_paths.size()) - first);
        m_read(std::span<const QString>(m_paths.constData() + first, size_t(count)),
               std::span<T>(m_answers.get() + first, size_t(count)));
        m_states[batch].store(Read, std::memory_order_release);
    }

    // The next batch a Follow worker may read now, or -1.
    int NextToFollow() const
    {
        const int reach = m_reach.load();
        const int next = std::max(m_followed + 1, reach - Window + 1);
        return next <= reach && next < m_batches ? next : -1;
    }

    void Follow()
    {
        for (int batch = NextToFollow(); batch >= 0 && !m_stop.load(std::memory_order_relaxed); batch = NextToFollow()) {
            m_followed = batch;
            if (Claim(batch))
                ReadBatch(batch);
        }
    }

    void Meet()
    {
        for (int batch = m_batches - 1; batch >= 0 && !m_stop.load(std::memory_order_relaxed); --batch) {
            // Taken by the walker: every batch before it is the walker's too.
            if (!Claim(batch))
                break;
            ReadBatch(batch);
        }
    }

    const QStringList m_paths;
    const TReadBatch m_read;
    const TOrder m_order;
    const int m_batchSize;
    const int m_batches;
    std::unique_ptr<std::atomic<int>[]> m_states;  // TState of each batch
    std::unique_ptr<T[]> m_answers;
    QHash<QString, int> m_places;   // Follow: the first place of each path, as the walker may pass files by
    int m_next = 0;                 // the walker's place
    int m_walkerBatch = -1;         // the batch the walker last entered
    int m_followed = -1;            // the last batch a Follow worker looked at (the worker's own)
    std::atomic<int> m_reach{-1};   // the last batch a Follow worker may read
    std::atomic<bool> m_working{false};
    std::atomic<bool> m_stop{false};
    QThreadPool m_pool;             // last: destroyed first, once the worker is done
};
