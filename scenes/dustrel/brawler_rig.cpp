/*
 * Builds the floor and the animator graph for the brawler levels. The graph has two states: a
 * trigger leads from locomotion to the punch, and the end of the clip leads back.
 */
#include "scenes/dustrel/brawler_rig.h"

#include "engine/anim/animator_controller.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_surface.h"
#include "engine/physics/box_collider.h"

using namespace engine;

namespace scenes::dustrel {

// Makes a new controller on each call, with the same graph as scenes::brawler_controller builds
// from its default options.
std::shared_ptr<AnimatorController> brawler_controller() {
    auto c = std::make_shared<AnimatorController>("Brawler");
    c->add_float("SPEED");
    c->add_float("ATTACK_SPEED", 1.0f);
    c->add_trigger("ATTACK");
    c->add_state("BLEND_TREE", AnimationClip("Locomotion", 1.0f, true)).tag = "BLEND_TREE";
    AnimationClip punch("ATTACK", 1.0f);
    // Tied to clip time, so ATTACK_SPEED shifts the hit too: at 0.5 the clip lasts 2 s and the
    // event comes after 1 s.
    punch.add_event(0.5f, "on_apply_damage");
    ControllerState& state = c->add_state("ATTACK", punch);
    state.tag = "ATTACK";
    state.speed_parameter = "ATTACK_SPEED";
    // The trigger is heard only in locomotion, so a punch under way is not restarted by it.
    c->add_transition("BLEND_TREE", "ATTACK").when("ATTACK");
    c->add_transition("ATTACK", "BLEND_TREE").exit_at(1.0f);
    return c;
}

Object& brawl_floor(Runtime& rt, float side) {
    Object& floor = rt.create_object("Floor");
    const Vec3 size{side, 0.2f, side};
    // Surface and collider take the same size and centre, so fighters stand where paths run; -0.1
    // plus half of 0.2 gives the top at 0.
    floor.add<NavSurface>().add_box(Vec3{0.0f, -0.1f, 0.0f}, size);
    auto& box = floor.add<BoxCollider>();
    box.set_size(size);
    box.set_centre(Vec3{0.0f, -0.1f, 0.0f});
    return floor;
}

}  // namespace scenes::dustrel
