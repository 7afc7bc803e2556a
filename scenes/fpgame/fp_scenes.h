#pragma once

#include <cstdint>
#include <string>

#include "engine/core/prefab.h"

namespace engine {
class Runtime;
}

namespace scenes::fpgame {

inline constexpr int kFloorLayer = 8;
inline constexpr int kPlayerLayer = 9;
inline constexpr int kChaserLayer = 12;
inline constexpr int32_t kArenaCount = 3;

// The arena scene of a number, "FP_Arena_" + n.
std::string arena_scene(int32_t arena);
// Chasers waiting in an arena; later arenas send more.
int32_t chasers_in_arena(int32_t arena);

// The melee chaser in its hazmat suit: the first brain, or the second one with its lasting armour.
engine::Prefab chaser_prefab(bool second_brain);

// "FP_Arena_1" .. "FP_Arena_3". With the autopilot, every arena also gets the demo player.
void register_scenes(engine::Runtime& runtime);

// The runner's switch for the autopilot, read when a scene is built.
void set_autopilot(engine::Runtime& runtime, bool on);

}  // namespace scenes::fpgame
