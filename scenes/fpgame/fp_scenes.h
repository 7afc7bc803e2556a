#pragma once

#include <cstdint>
#include <string>

#include "scenes/fpgame/fp_chaser.h"

namespace engine {
class Runtime;
}

namespace scenes::fpgame {

inline constexpr int kFloorLayer = 8;
inline constexpr int kPlayerLayer = 9;
inline constexpr int32_t kArenaCount = 3;

inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kDebugScene = "FP_Debug";

// The arena scene of a number, "Level_" + n: the level manager's numbered levels.
std::string arena_scene(int32_t arena);
// The key of an arena's first-clear record, "FP_Arena_" + n (kept from before the arenas were
// numbered levels, so a player's records survive).
std::string record_key(int32_t arena);
// Chasers waiting in an arena; later arenas send more.
int32_t chasers_in_arena(int32_t arena);

// "Loading" (the first scene: splash and timed loading overlay), "Level_1" .. "Level_3", and the
// touch-control test scene "FP_Debug", played alone. With the autopilot, every scene also gets the
// demo player.
void register_scenes(engine::Runtime& runtime);

// The runner's switch for the autopilot, read when a scene is built.
void set_autopilot(engine::Runtime& runtime, bool on);

}  // namespace scenes::fpgame
