#pragma once
// A plug-in's long work (a generation run, its plan) as a job: the work runs on a worker thread
// while the calling thread, the host's UI thread, waits in a local event loop and so stays live
// (repaints, moves, the cancel button). What the work reports reaches the host in the order it
// was reported, as the synchronous plug-in events of the contract, sent on the calling thread;
// what must happen on that thread (a message box) is called there while the work waits. The
// caller sees one synchronous call: RunJob returns once the work has ended and every report
// before its end was delivered, and throws what the work threw.

#include "pluginapi/PluginEvents.h"
#include "pluginbase/run/ItemWalk.h"

#include <atomic>
#include <functional>

class QObject;
class TJobChannel;

// What the work sees of its job.
class TRunContext : public IWalkControl {
public:
    TRunContext(TJobChannel& channel, const std::atomic<bool>& cancel) : m_channel(channel), m_cancel(cancel) {}

    bool Cancelled() const override { return m_cancel.load(std::memory_order_relaxed); }
    void Progress(int step, int stepCount, int percent) override;
    // One report for the host (a log line and/or the gauges).
    void Report(const TInformationGenerate& information);
    // Runs Call on the calling thread and waits for it (a question to the user).
    void OnCallerThread(const std::function<void()>& call);

private:
    TJobChannel& m_channel;
    const std::atomic<bool>& m_cancel;
};

// Runs Work as a job. Host receives each report (WM_PLUGININFORMATION); Cancel is the flag the
// work reads between its steps (the plug-in's CancelGeneration sets it).
void RunJob(QObject* host, const std::atomic<bool>& cancel, const std::function<void(TRunContext&)>& work);
