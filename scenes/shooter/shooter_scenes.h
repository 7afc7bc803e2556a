#pragma once

#include <cstdint>
#include <string>

#include "engine/core/prefab.h"

namespace engine {
class Runtime;
}

namespace scenes::shooter {

inline constexpr int kPlayerLayer = 8;
inline constexpr int kWallLayer = 9;
inline constexpr int kCreepLayer = 10;
inline constexpr int32_t kLevelCount = 5;

// The level scene of a level number, "Level_" + n.
std::string level_scene(int32_t level);
// Creeps listed in a level; later levels send more.
int32_t creeps_in_level(int32_t level);
// Ranged creeps placed in a level besides: none in the first, then one, then two.
int32_t ranged_creeps_in_level(int32_t level);

// The melee creep: a "Troll" that patrols, otherwise one that waits until its view cone sees
// the player.
engine::Prefab creep_prefab(bool patrol);

// "Main_Menu", "Level_1" .. "Level_5" and, off the road, "Shooter_Debug" (the first level with
// the test tools). With the autopilot, every scene also gets the
// demo player that presses the buttons.
void register_scenes(engine::Runtime& runtime);

// The runner's switch for the autopilot, read when a scene is built.
void set_autopilot(engine::Runtime& runtime, bool on);

}  // namespace scenes::shooter
