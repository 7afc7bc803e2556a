/*
 * Builds two option presets: demo keeps the defaults, scripted changes just the mode and the
 * clock.
 */
#include "engine/ads/ad_sim_types.h"

namespace engine {

SimulatedAdOptions SimulatedAdOptions::demo() { return SimulatedAdOptions{}; }

SimulatedAdOptions SimulatedAdOptions::scripted() {
    SimulatedAdOptions options;
    options.mode = AdSimMode::Scripted;
    options.clock = AdClock::Virtual;
    return options;
}

}  // namespace engine
