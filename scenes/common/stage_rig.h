#pragma once

#include <memory>
#include <string>

namespace engine {
class AnimatorController;
class Object;
class Runtime;
}  // namespace engine

namespace scenes {

// The square floor "Floor" of `side` metres on `layer`, centred on the origin: a walkable
// surface and its collider, 0.2 m thick with the top at 0.
engine::Object& walkable_floor(engine::Runtime& rt, float side, int layer = 0);

// A floor of 2 x half + 2 metres with four walls 3 m high and 1 m thick standing just outside
// `half` ("Wall_North", "Wall_South", "Wall_East", "Wall_West"), which block the walkable
// surface.
void walled_arena(engine::Runtime& rt, float half, int floor_layer, int wall_layer);

struct BrawlerControllerOptions {
    // The punch state's tag. A fighter that also carries a melee brain gives its punch another
    // tag than "ATTACK", so the brain never takes the punch for one of its combos.
    std::string punch_tag = "ATTACK";
    // The trigger "SWITCH_TO_BLEND_TREE" back to locomotion from any state, which the melee
    // brain fires.
    bool blend_tree_trigger = false;
};

// The brawler's animator: "BLEND_TREE" (locomotion, looping) and "ATTACK" (a 1 s clip "ATTACK"
// paced by "ATTACK_SPEED" whose punch, the event on_apply_damage, lands at its middle), the
// trigger "ATTACK" and the float "SPEED".
std::shared_ptr<engine::AnimatorController> brawler_controller(const BrawlerControllerOptions& options = {});

}  // namespace scenes
