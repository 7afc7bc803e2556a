/*
 * Recovers the unscaled frame time by division: 0.008 s at time scale 0.5 gives 0.016 s.
 */
#include "game/player/controller/timekeeper.h"

#include "engine/core/runtime.h"

namespace Corvane::Helpers {

void Timekeeper::UpdateTime() {
    prevRealTime = thisRealTime;
    thisRealTime = static_cast<float>(engine::Runtime::current().unscaled_time());
}

float Timekeeper::deltaTime() const {
    const engine::Runtime& runtime = engine::Runtime::current();
    // A time scale of 0 cannot be divided by, so real-time readings take over.
    if (runtime.time_scale() > 0.0f) return runtime.delta_time() / runtime.time_scale();
    return static_cast<float>(runtime.unscaled_time()) - prevRealTime;
}

}  // namespace Corvane::Helpers
