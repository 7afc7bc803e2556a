#pragma once

namespace arena_app {

// Turns SIGINT, SIGTERM and SIGHUP into a request the frame loop polls, so a run stops at a frame
// boundary and quits as an application does; a second one of them ends the process at once, for
// a run stuck inside a frame. SIGPIPE is ignored: a closed standard output shows up as a failed
// write, which the runner handles, instead of killing the process before it can save.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The first stop signal received, or 0.
    int received() const;
};

}  // namespace arena_app
