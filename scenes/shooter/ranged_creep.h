#pragma once

#include <memory>

#include "engine/core/prefab.h"

namespace engine {
class AnimatorController;
class Object;
}  // namespace engine

namespace scenes::shooter {

// The ranged creep's animator: "BLEND_TREE" (locomotion, looping), "Aim" (tagged "AIM", after
// the trigger "AIM") and "FIRE" (tagged "FIRE", a 0.5 s clip "Fire" paced by "FIRE_SPEED");
// the trigger "SWITCH_TO_BLEND_TREE" returns to locomotion from anywhere; the float "SPEED".
// With `footsteps` the walk clip calls "PlayFootstepSound" at each foot-down.
std::shared_ptr<engine::AnimatorController> ranged_controller(bool footsteps = false);

// The ranged creep's fighting parts on the creep layer: brain, attack (one combo entry on
// "Fire", target mask the player layer, obstacle mask the wall layer, impact pool "Impact", no
// spread), creep health, agent (stopping distance 2), animator, a muzzle child "Muzzle" 1 m up
// and a view cone child "Eyes" at 1.5 m (radius 30, angle 90, player layer, walls).
void build_ranged_creep(engine::Object& root, bool footsteps = false);

// The level's ranged creep, placed straight in the scene: the fighting parts plus a body the
// gun can hit, loot, a world-space bar facing the camera, footsteps on its walk, and the
// set-up a creep outside the pool runs on its first frame. Its pool tag is the ranged creep's,
// "Reset_Camera_Man_Range_AI_1".
engine::Prefab ranged_creep_prefab();

}  // namespace scenes::shooter
