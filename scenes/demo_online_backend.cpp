#include "scenes/demo_online_backend.h"

#include <cmath>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/online/online_host.h"
#include "engine/online/simulated_backend.h"

namespace scenes {

namespace {

// Long enough that the loading overlay is seen waiting for the reply, short against its 5 s.
constexpr std::int64_t kLatencyMs = 400;

}  // namespace

void install_demo_online_backend(engine::Runtime& runtime) {
    engine::SimulatedBackendSettings settings;
    settings.clock = engine::ServiceClockMode::Virtual;
    settings.latency_ms = kLatencyMs;
    settings.server_time_ms = kDemoServerStartMs;
    auto& backend =
        engine::install_online_backend(runtime, std::make_unique<engine::SimulatedBackend>(settings));
    // Whole milliseconds move the backend; the fractions carry over. A later install replaces
    // this backend, and the hook then leaves the newer one alone.
    auto carry = std::make_shared<double>(0.0);
    engine::SimulatedBackend* installed = &backend;
    runtime.add_phase_hook(engine::Phase::FrameEnd, [&runtime, carry, installed] {
        auto* current = dynamic_cast<engine::SimulatedBackend*>(&engine::online_services(runtime).services());
        if (current != installed) return;
        *carry += static_cast<double>(runtime.unscaled_delta_time()) * 1000.0;
        const double whole = std::floor(*carry);
        *carry -= whole;
        if (whole >= 1.0) installed->advance(static_cast<std::int64_t>(whole));
    });
}

}  // namespace scenes
