#pragma once
// Reads the status of files announced before a recount on a second thread, so that both cores
// share a large recount. The recount asks for the files in the announced order, from the
// first; the worker reads them from the last, a batch of consecutive files at a time. Whoever
// claims a batch first reads it, so the two meet once, somewhere in the middle; neither waits
// for the other and no lock is taken: a batch's state is one atomic, set after its facts.
//
// A batch is consecutive files, mostly of one folder, so each thread keeps its own folder
// open (TFolderStatusReader) and the two never read the same folder's files in turn.

#include "pluginbase/FileStatus.h"

#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class TStatusAhead {
public:
    static constexpr int BatchSize = 128;

    // Starts the worker on Files (an empty or short list needs none: every answer is then
    // read by the asker). Throws std::system_error when no thread can be started.
    explicit TStatusAhead(QStringList files);
    ~TStatusAhead();
    TStatusAhead(const TStatusAhead&) = delete;
    TStatusAhead& operator=(const TStatusAhead&) = delete;

    // The facts of FilePath when it is the next announced file and the worker has read it;
    // nothing when the asker must read them itself (its own batch, one the worker is still
    // reading, or a file asked out of the announced order, which does not move the place).
    std::optional<TFileStatus> Take(const QString& filePath);
    // True once the worker has stopped: it reached the asker's batches or read everything.
    bool WorkerDone() const { return m_workerDone.load(std::memory_order_acquire); }

private:
    enum TState : int { Free, Asker, Reading, Read };
    void Work();

    const QStringList m_files;
    const int m_batches;
    std::unique_ptr<std::atomic<int>[]> m_states;
    std::unique_ptr<TFileStatus[]> m_facts;
    int m_next = 0;              // the asker's place in m_files
    int m_askerBatch = -1;       // the batch the asker last entered
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_workerDone{false};
    std::thread m_worker;
};
