#include "cli/stopsignals.h"

#include <csignal>

namespace {
std::atomic<bool> g_requested{false};
std::atomic<int> g_signal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

struct sigaction g_previous[2];
constexpr int kSignals[2] = {SIGINT, SIGTERM};

void OnStopSignal(int signal)
{
    g_signal.store(signal);
    g_requested.store(true);
    // The next one ends the process, for a run that does not stop.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGINT, &fallback, nullptr);
    sigaction(SIGTERM, &fallback, nullptr);
}
} // namespace

StopSignals::StopSignals()
{
    g_requested = false;
    g_signal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Writes go on after the handler; they retry on EINTR anyway.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
}

StopSignals::~StopSignals()
{
    for (int i = 0; i < 2; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
}

const std::atomic<bool> &StopSignals::Requested() const
{
    return g_requested;
}

int StopSignals::Signal() const
{
    return g_signal.load();
}
