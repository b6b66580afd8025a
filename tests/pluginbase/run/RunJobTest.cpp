// A plug-in's work as a job: it runs on another thread while the caller's event loop turns,
// its reports reach the host in order on the caller's thread, questions are asked there, a
// cancel stops it between two steps, and what it throws comes out of the call.
#include "pluginbase/run/RunJob.h"
#include "platform/errors/Errors.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

namespace {

// The host: keeps every report, and the thread it came on.
class TReportHost : public QObject {
public:
    QList<TInformationGenerate> Reports;
    bool OffThread = false;

protected:
    bool event(QEvent* e) override
    {
        if (int(e->type()) != WM_PLUGININFORMATION)
            return QObject::event(e);
        OffThread |= QThread::currentThread() != thread();
        Reports << *static_cast<TPluginEvent*>(e)->Information;
        return true;
    }
};

TInformationGenerate Line(int n)
{
    TInformationGenerate information;
    information.Text = QString::number(n);
    return information;
}

// Waits on the worker, without a fixed time, until Done holds (a minute at most).
template <typename Done>
bool WaitFor(Done done)
{
    QDeadlineTimer deadline(60000);
    while (!done())
        if (deadline.hasExpired())
            return false;
        else
            QThread::yieldCurrentThread();
    return true;
}

} // namespace

TEST(RunJobTest, ReportsReachTheHostInOrderOnItsThreadBeforeTheCallReturns)
{
    TReportHost host;
    std::atomic<bool> cancel = false;
    Qt::HANDLE worker = nullptr;
    constexpr int Count = 20000;  // more than may wait at once
    RunJob(&host, cancel, [&](TRunContext& context) {
        worker = QThread::currentThreadId();
        for (int i = 0; i < Count; ++i)
            context.Report(Line(i));
    });
    EXPECT_NE(worker, QThread::currentThreadId()) << "the work ran on another thread";
    EXPECT_FALSE(host.OffThread);
    ASSERT_EQ(host.Reports.size(), Count);
    for (int i = 0; i < Count; ++i)
        ASSERT_EQ(host.Reports[i].Text, QString::number(i));
}

TEST(RunJobTest, TheCallersEventLoopTurnsWhileTheWorkRuns)
{
    TReportHost host;
    std::atomic<bool> cancel = false;
    std::atomic<int> ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(0);
    bool sawTick = false;
    RunJob(&host, cancel, [&](TRunContext&) { sawTick = WaitFor([&] { return ticks > 0; }); });
    EXPECT_TRUE(sawTick) << "a timer of the caller's thread fired during the work";
}

TEST(RunJobTest, CancelStopsTheWorkBetweenTwoSteps)
{
    TReportHost host;
    std::atomic<bool> cancel = false;
    int done = 0;
    // The host's cancel button, clicked once the first step is reported.
    QTimer button;
    QObject::connect(&button, &QTimer::timeout, [&] {
        if (!host.Reports.isEmpty())
            cancel = true;
    });
    button.start(0);
    EXPECT_THROW(RunJob(&host, cancel,
                        [&](TRunContext& context) {
                            for (int i = 0; i < 100; ++i) {
                                if (context.Cancelled())
                                    throw EAbort();
                                ++done;
                                context.Report(Line(i));
                                WaitFor([&] { return cancel.load(); });  // the next step starts once cancelled
                            }
                        }),
                 EAbort);
    EXPECT_EQ(done, 1) << "the step under way ends, the next one never starts";
    EXPECT_EQ(host.Reports.size(), 1);
}

TEST(RunJobTest, QuestionsAreAskedOnTheCallersThreadWhileTheWorkWaits)
{
    TReportHost host;
    std::atomic<bool> cancel = false;
    QStringList order;
    RunJob(&host, cancel, [&](TRunContext& context) {
        context.Report(Line(1));
        context.OnCallerThread([&] {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            order << QStringLiteral("asked after %1 report").arg(host.Reports.size());
        });
        order << QStringLiteral("answered");
        context.Report(Line(2));
    });
    EXPECT_EQ(order, (QStringList{"asked after 1 report", "answered"}));
    EXPECT_EQ(host.Reports.size(), 2);
}

TEST(RunJobTest, WhatTheWorkThrowsComesOutOfTheCall)
{
    TReportHost host;
    std::atomic<bool> cancel = false;
    try {
        RunJob(&host, cancel, [](TRunContext& context) {
            context.Report(Line(1));
            throw EMarrowbyError(QStringLiteral("disque plein"));
        });
        FAIL() << "nothing thrown";
    } catch (const EMarrowbyError& e) {
        EXPECT_EQ(e.Message(), "disque plein");
    }
    EXPECT_EQ(host.Reports.size(), 1) << "the reports before the error were delivered";
    // A question that throws on the caller's side throws in the work.
    EXPECT_THROW(RunJob(&host, cancel,
                        [](TRunContext& context) {
                            context.OnCallerThread([] { throw EAbort(); });
                        }),
                 EAbort);
}
