/*
 * Shares a list of files between the asking thread, which goes forward through Take, and a worker,
 * which goes backward in Work. Each batch is claimed by a compare-and-exchange on its state;
 * m_next and m_askerBatch belong to the asker alone.
 */
#include "pluginbase/StatusAhead.h"

// The batch count rounds up: 128 files make one batch, 129 make two. A single batch starts no
// thread.
TStatusAhead::TStatusAhead(QStringList files)
    : m_files(std::move(files)), m_batches(int((m_files.size() + BatchSize - 1) / BatchSize)),
      m_states(std::make_unique<std::atomic<int>[]>(size_t(m_batches))),
      m_facts(std::make_unique<TFileStatus[]>(size_t(m_files.size())))
{
    for (int batch = 0; batch < m_batches; ++batch)
        m_states[batch].store(Free, std::memory_order_relaxed);
    if (m_batches > 1)
        m_worker = std::thread([this] { Work(); });
    else
        m_workerDone.store(true, std::memory_order_release);
}

TStatusAhead::~TStatusAhead()
{
    // The worker looks at the flag between batches, so the join may last until the current batch
    // is read.
    m_stop.store(true, std::memory_order_relaxed);
    if (m_worker.joinable())
        m_worker.join();
}

std::optional<TFileStatus> TStatusAhead::Take(const QString& filePath)
{
    if (m_next >= m_files.size())
        return std::nullopt;
    const QString& announced = m_files.at(m_next);
    // Strings sharing one buffer are equal without comparing their characters.
    if (announced.constData() != filePath.constData() && announced != filePath)
        return std::nullopt;
    const int place = m_next++;
    const int batch = place / BatchSize;
    // The claim is tried only on entering a batch; if it succeeds, the later files of that batch
    // find Asker and answer nothing too.
    if (batch != m_askerBatch) {
        m_askerBatch = batch;
        int free = Free;
        if (m_states[batch].compare_exchange_strong(free, Asker, std::memory_order_acq_rel))
            return std::nullopt;
    }
    // This acquire pairs with the release store in Work, which makes the facts written before it
    // visible here.
    if (m_states[batch].load(std::memory_order_acquire) == Read)
        return m_facts[place];
    return std::nullopt;
}

void TStatusAhead::Work()
{
    try {
        TFolderStatusReader reader;
        for (int batch = m_batches - 1; batch >= 0 && !m_stop.load(std::memory_order_relaxed); --batch) {
            int free = Free;
            // Taken by the asker: every batch before it is the asker's too.
            if (!m_states[batch].compare_exchange_strong(free, Reading, std::memory_order_acq_rel))
                break;
            const int end = std::min<int>(int(m_files.size()), (batch + 1) * BatchSize);
            for (int place = batch * BatchSize; place < end; ++place)
                m_facts[place] = reader.Read(m_files.at(place));
            m_states[batch].store(Read, std::memory_order_release);
        }
    } catch (...) {
        // Out of memory: the batch left Reading is read by the asker, like all the rest.
    }
    m_workerDone.store(true, std::memory_order_release);
}
