#include "scenes/demo_ad_network.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/core/runtime.h"

namespace scenes {

void install_demo_ad_network(engine::Runtime& runtime) {
    engine::SimulatedAdOptions options = engine::SimulatedAdOptions::demo();
    options.clock = engine::AdClock::Virtual;
    options.trace_limit = 4096;
    engine::install_ad_service(runtime, std::make_unique<engine::SimulatedAdService>(options));
    // Whole milliseconds move the network; the fractions carry over, so no time is lost over a
    // long run. The service is looked up each frame: a later install replaces this one.
    auto carry = std::make_shared<double>(0.0);
    runtime.add_phase_hook(engine::Phase::FrameEnd, [&runtime, carry] {
        auto* ads = dynamic_cast<engine::SimulatedAdService*>(&engine::ad_service(runtime));
        if (!ads || ads->options().clock != engine::AdClock::Virtual) return;
        *carry += static_cast<double>(runtime.unscaled_delta_time()) * 1000.0;
        const double whole = std::floor(*carry);
        *carry -= whole;
        if (whole >= 1.0) ads->advance(static_cast<std::int64_t>(whole));
    });
}

}  // namespace scenes
