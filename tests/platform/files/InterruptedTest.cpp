// A signal that arrives while a read or a write waits interrupts the system call (no
// SA_RESTART here, as in a process that installs its own handlers): the helpers go on as if
// nothing had happened, and every byte arrives once, in order.
#include "platform/files/Interrupted.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <atomic>
#include <csignal>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> handled{0};

void CountSignal(int) { handled.fetch_add(1); }

class InterruptedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::pipe(m_pipe), 0);
        struct sigaction action {};
        action.sa_handler = CountSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: a waiting call fails with EINTR
        ASSERT_EQ(::sigaction(SIGUSR1, &action, &m_previous), 0);
        handled = 0;
    }
    void TearDown() override
    {
        ::sigaction(SIGUSR1, &m_previous, nullptr);
        ::close(m_pipe[0]);
        if (m_pipe[1] >= 0)
            ::close(m_pipe[1]);
    }
    // Signals Thread until it has taken Count signals, most of them while it waits, or it ended.
    static void Interrupt(std::thread& thread, int count, const std::atomic<bool>& ended)
    {
        const int before = handled;
        while (handled < before + count && !ended) {
            ::pthread_kill(thread.native_handle(), SIGUSR1);
            sched_yield();
        }
    }
    int m_pipe[2] = {-1, -1};
    struct sigaction m_previous {};
};

} // namespace

TEST_F(InterruptedTest, AWaitingReadIsMadeAgain)
{
    char byte = 0;
    ssize_t result = 0;
    std::atomic<bool> ended{false};  // not before the byte below is written
    std::thread reader([&] { result = RetryInterrupted([&] { return ::read(m_pipe[0], &byte, 1); }); });
    Interrupt(reader, 20, ended);
    ASSERT_EQ(::write(m_pipe[1], "x", 1), 1);
    reader.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(byte, 'x');
}

TEST_F(InterruptedTest, AWriteInterruptedMidwayGoesOnWhereItStopped)
{
    // Far more than a pipe holds, so the writer waits for the reader again and again.
    QByteArray sent(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < sent.size(); ++i)
        sent[i] = char(i * 131 + i / 251);
    bool written = false;
    std::atomic<bool> ended{false};
    std::thread writer([&] {
        written = WriteAll(m_pipe[1], sent);
        ::close(m_pipe[1]);  // the reader then sees the end, however far the writer got
        m_pipe[1] = -1;
        ended = true;
    });
    QByteArray received;
    char chunk[4096];
    while (received.size() < sent.size()) {
        // The first signal cuts the write the last read let go on; the next ones find a
        // write that has written nothing yet.
        Interrupt(writer, 3, ended);
        const ssize_t n = ::read(m_pipe[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        received.append(chunk, n);
    }
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_TRUE(received == sent) << "bytes lost, doubled or out of order";
}
