#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "engine/ads/ad_scheduler.h"
#include "engine/ads/ad_types.h"

namespace engine {

enum class AdSimMode {
    Demo,      // every load succeeds and every show plays the demo script; scripts are ignored
    Scripted,  // scripted outcomes first, then the defaults (which start as the demo's)
};

// What a load does before initialise was called (or while it is still running).
enum class LoadBeforeInit {
    ImplicitInit,  // the load initialises the service itself, as most networks do
    Error,         // the load fails with ad_error_code::not_initialized
};

struct SimulatedAdOptions {
    AdSimMode mode = AdSimMode::Demo;
    AdClock clock = AdClock::Real;
    AdDelivery delivery = AdDelivery::ServiceThread;
    std::int64_t init_delay_ms = 100;
    std::int64_t load_latency_ms = 300;
    // How long the demo show script keeps a full-screen ad open before it rewards and closes.
    std::int64_t watch_ms = 1500;
    // How many traces of calls and of callbacks the network keeps, the newest; 0 keeps them all.
    // A long run bounds them, so its memory does not grow with every ad it loads and shows.
    std::size_t trace_limit = 0;

    // A demo run: real time, callbacks on the service thread.
    static SimulatedAdOptions demo();
    // Tests: scripted, virtual clock, callbacks on the service thread.
    static SimulatedAdOptions scripted();
};

using AdId = std::uint64_t;

// One full-screen ad or banner view the simulated network handed out.
struct AdRecord {
    AdId id = 0;
    AdFormat format = AdFormat::Banner;
    std::string unit;
    int loads = 0;
    int shows = 0;
    bool destroyed = false;
};

// One call into the service, or one callback out of it, with when and on which thread.
struct AdTrace {
    std::string name;
    AdFormat format = AdFormat::Banner;
    std::string unit;
    AdId ad = 0;  // 0 when no ad was involved
    std::int64_t time_ms = 0;
    std::thread::id thread;
};

}  // namespace engine
