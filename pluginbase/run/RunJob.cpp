#include "pluginbase/run/RunJob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QThreadPool>
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <variant>

namespace {

// Reports may run ahead of the host by this many before the work waits for it: enough to keep
// the worker busy, small enough that a large run never piles up its whole log in memory.
constexpr size_t MaxPending = 4096;
// A turn of the host's event loop delivers reports for this long at most, then lets the
// window repaint and take input before it goes on.
constexpr qint64 SliceMilliseconds = 16;

struct TCall {
    std::function<void()> Call;
    std::promise<void>* Done;
};
struct TFinished {
    std::exception_ptr Error;
};
using TItem = std::variant<TInformationGenerate, TCall, TFinished>;

// Runs the jobs: one thread is enough (the caller waits for its job), a second serves a job
// started from within a question of the first. The stack is the size of a main thread's.
QThreadPool& JobPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(2);
        p->setStackSize(8 * 1024 * 1024);
        return p;
    }();
    return *pool;
}

} // namespace

// The queue from the worker to the calling thread, drained there in slices.
class TJobChannel : public QObject {
public:
    TJobChannel(QObject* host, QEventLoop& loop) : m_host(host), m_loop(loop) {}

    // Reports wait for room; a question or the end never waits, as nothing follows them.
    void Push(TItem item)
    {
        std::unique_lock lock(m_mutex);
        if (std::holds_alternative<TInformationGenerate>(item))
            m_room.wait(lock, [this] { return m_items.size() < MaxPending; });
        m_items.push_back(std::move(item));
        if (!m_wakePosted) {
            m_wakePosted = true;
            QMetaObject::invokeMethod(this, &TJobChannel::Drain, Qt::QueuedConnection);
        }
    }
    bool Finished() const { return m_finished; }
    std::exception_ptr Error() const { return m_error; }

private:
    void Drain()
    {
        QElapsedTimer slice;
        slice.start();
        for (;;) {
            TItem item;
            {
                std::lock_guard lock(m_mutex);
                if (m_items.empty()) {
                    m_wakePosted = false;
                    return;
                }
                if (slice.elapsed() >= SliceMilliseconds) {
                    QMetaObject::invokeMethod(this, &TJobChannel::Drain, Qt::QueuedConnection);
                    return;
                }
                item = std::move(m_items.front());
                m_items.pop_front();
            }
            m_room.notify_one();
            Deliver(item);
        }
    }

    void Deliver(TItem& item)
    {
        if (auto* report = std::get_if<TInformationGenerate>(&item)) {
            if (m_host) {
                TPluginEvent event(WM_PLUGININFORMATION, report);
                QCoreApplication::sendEvent(m_host, &event);
            }
        } else if (auto* call = std::get_if<TCall>(&item)) {
            try {
                call->Call();
                call->Done->set_value();
            } catch (...) {
                call->Done->set_exception(std::current_exception());
            }
        } else if (auto* finished = std::get_if<TFinished>(&item)) {
            m_error = finished->Error;
            m_finished = true;
            m_loop.quit();
        }
    }

    QPointer<QObject> m_host;
    QEventLoop& m_loop;
    std::mutex m_mutex;
    std::condition_variable m_room;
    std::deque<TItem> m_items;
    bool m_wakePosted = false;
    bool m_finished = false;
    std::exception_ptr m_error;
};

void TRunContext::Progress(int step, int stepCount, int percent)
{
    TInformationGenerate information;
    information.Step = step;
    information.StepCount = stepCount;
    information.Percent = percent;
    Report(information);
}

void TRunContext::Report(const TInformationGenerate& information) { m_channel.Push(information); }

void TRunContext::OnCallerThread(const std::function<void()>& call)
{
    std::promise<void> done;
    std::future<void> answered = done.get_future();
    m_channel.Push(TCall{call, &done});
    answered.get();  // rethrows what the call threw
}

void RunJob(QObject* host, const std::atomic<bool>& cancel, const std::function<void(TRunContext&)>& work)
{
    QEventLoop loop;
    TJobChannel channel(host, loop);
    JobPool().start([&channel, &cancel, &work] {
        std::exception_ptr error;
        try {
            TRunContext context(channel, cancel);
            work(context);
        } catch (...) {
            error = std::current_exception();
        }
        channel.Push(TFinished{error});
    });
    while (!channel.Finished()) {
        // A quitting application ends every event loop at once: deliver all the same until the
        // work has ended, since nothing may outlive this call.
        if (loop.exec() == -1 && !channel.Finished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (channel.Error())
        std::rethrow_exception(channel.Error());
}
