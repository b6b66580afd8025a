/*
 * Turns SIGINT and SIGTERM into a flag to poll, with a depth count so that nested catches share
 * the handlers.
 */
#include "app/cli/Interrupts.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
int g_depth = 0;

extern "C" void OnInterrupt(int signal)
{
    g_interrupted = 1;
    std::signal(signal, SIG_DFL);
}

} // namespace

void CatchInterrupts()
{
    if (g_depth++ == 0) {
        // Cleared only by the outermost catch: a nested one must not lose a signal already noted.
        g_interrupted = 0;
        std::signal(SIGINT, OnInterrupt);
        std::signal(SIGTERM, OnInterrupt);
    }
}

void ReleaseInterrupts()
{
    if (g_depth > 0 && --g_depth == 0) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
}

bool Interrupted() { return g_interrupted != 0; }
