#pragma once

#include <memory>

namespace engine {
class AnimatorController;
class Object;
class Runtime;
}  // namespace engine

namespace scenes::dustrel {

// The brawler's animator: "BLEND_TREE" (locomotion, looping) and "ATTACK" (a 1 s clip "ATTACK"
// paced by "ATTACK_SPEED" whose punch, the event on_apply_damage, lands at its middle), the
// trigger "ATTACK" and the float "SPEED".
std::shared_ptr<engine::AnimatorController> brawler_controller();

// The square fighting floor of `side` metres, centred on the origin: a walkable surface and its
// collider, 0.2 m thick with the top at 0.
engine::Object& brawl_floor(engine::Runtime& rt, float side);

}  // namespace scenes::dustrel
