#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Runtime;
}
class Transition_To_Target_Scene;

namespace scenes::dustrel {

inline constexpr int32_t kLevelCount = 5;
// The player's side and the side it fights.
inline constexpr int32_t kHeroFaction = 0;
inline constexpr int32_t kEnemyFaction = 1;

// The level scene of a level number, "Level_" + n.
std::string level_scene(int32_t level);
// Heroes the player fields in every level, and the enemies a level sends against them.
int32_t heroes_in_level(int32_t level);
int32_t enemies_in_level(int32_t level);
// Deaths that pass a level: the fallen of either side count.
int32_t deaths_to_pass(int32_t level);

// "Loading", where the launch starts (splash, app-open ad, services) under the timed overlay that
// hands over to the saved level, and "Level_1" .. "Level_5", where the heroes fight and the player
// throws at the enemy line.
// With the autopilot, every scene also gets the demo player that presses the buttons.
void register_scenes(engine::Runtime& runtime);

// Covering, loading, holding or uncovering: anything but waiting idle for its start.
bool transition_running(const Transition_To_Target_Scene& transition);

// The runner's switch for the autopilot, read when a scene is built.
void set_autopilot(engine::Runtime& runtime, bool on);

}  // namespace scenes::dustrel
