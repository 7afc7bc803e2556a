#include "app/stop_signals.h"

#include <atomic>
#include <csignal>

namespace arena_app {

namespace {

// The process's service threads (the store's writer, the ad network) can take a signal as well
// as the game thread, so two signals may be handled at once: only one of them may be the first.
std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written from signal handlers");

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void on_stop_signal(int signal_number) {
    int none = 0;
    if (!g_received.compare_exchange_strong(none, signal_number)) {
        // Only async-signal-safe calls here: the default action ends the process as the signal
        // would have without us.
        std::signal(signal_number, SIG_DFL);
        std::raise(signal_number);
    }
}

void install(void (*handler)(int), int signal_number) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // The loop's sleeps and writes go on after the handler; the request is read between frames.
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

StopSignals::StopSignals() {
    g_received.store(0);
    for (const int s : kStopSignals) install(&on_stop_signal, s);
    install(SIG_IGN, SIGPIPE);
}

StopSignals::~StopSignals() {
    for (const int s : kStopSignals) install(SIG_DFL, s);
    install(SIG_DFL, SIGPIPE);
}

int StopSignals::received() const { return g_received.load(); }

}  // namespace arena_app
