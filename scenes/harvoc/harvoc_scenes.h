#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Runtime;
}

namespace scenes::harvoc {

// The one scene of the monster-fight game: the farm, the ring and every level.
inline constexpr const char* kFightScene = "Fight_Arena";
inline constexpr int32_t kLevelCount = 5;
// What a farmed monster pays, and the price of the stronger hero.
inline constexpr int32_t kSlimeCoins = 25;
inline constexpr int32_t kTitanPrice = 200;

// Registers kFightScene. With the autopilot, the scene also gets the demo player.
void register_scenes(engine::Runtime& runtime);

// The runner's switch for the autopilot, read when the scene is built.
void set_autopilot(engine::Runtime& runtime, bool on);

}  // namespace scenes::harvoc
