#include "app/stop_signals.h"

#include <csignal>

namespace arena_app {

namespace {

volatile std::sig_atomic_t g_received = 0;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void on_stop_signal(int signal_number) {
    if (g_received != 0) {
        // Only async-signal-safe calls here: the default action ends the process as the signal
        // would have without us.
        std::signal(signal_number, SIG_DFL);
        std::raise(signal_number);
        return;
    }
    g_received = signal_number;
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
    g_received = 0;
    for (const int s : kStopSignals) install(&on_stop_signal, s);
    install(SIG_IGN, SIGPIPE);
}

StopSignals::~StopSignals() {
    for (const int s : kStopSignals) install(SIG_DFL, s);
    install(SIG_DFL, SIGPIPE);
}

int StopSignals::received() const { return g_received; }

}  // namespace arena_app
