/*
 * Builds the stock parts of a fighting stage: a floor, an arena closed by four walls, and the
 * animator graph of a brawler. Floor and walls each carry a navigation surface and a collider of
 * the same size, so path finding and physics agree on where a body can go. The arena is made of
 * the floor and wall helpers, with its measures derived from one half-width.
 */
#include "scenes/common/stage_rig.h"

#include "engine/anim/animator_controller.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_surface.h"
#include "engine/physics/box_collider.h"

using namespace engine;

namespace scenes {

Object& walkable_floor(Runtime& rt, float side, int layer) {
    Object& floor = rt.create_object("Floor");
    floor.set_layer(layer);
    const Vec3 size{side, 0.2f, side};
    // The centre lies half the thickness below the origin: -0.1 plus 0.1 puts the top at 0. The
    // collider below repeats size and centre and must change along with it.
    floor.add<NavSurface>().add_box(Vec3{0.0f, -0.1f, 0.0f}, size);
    auto& box = floor.add<BoxCollider>();
    box.set_size(size);
    box.set_centre(Vec3{0.0f, -0.1f, 0.0f});
    return floor;
}

namespace {

// The navigation box is centred on the object, so the position set on the transform places it.
// Marking the area as an obstacle is what makes it block the walkable surface.
void wall(Runtime& rt, const std::string& name, int layer, const Vec3& centre, const Vec3& size) {
    Object& w = rt.create_object(name);
    w.set_layer(layer);
    w.transform().set_position(centre);
    auto& surface = w.add<NavSurface>();
    surface.set_area(NavArea::Obstacle);
    surface.add_box(Vec3{0.0f}, size);
    w.add<BoxCollider>().set_size(size);
}

}  // namespace

void walled_arena(Runtime& rt, float half, int floor_layer, int wall_layer) {
    // For half = 10 the floor and walls are 22 long and the wall centres lie at 10.5. Each wall
    // then spans 10 to 11: its inner face is on the limit, its outer face is flush with the
    // floor's edge, and the walls overlap at the corners without a gap.
    const float length = 2.0f * half + 2.0f;
    walkable_floor(rt, length, floor_layer);
    const float edge = half + 0.5f;
    wall(rt, "Wall_North", wall_layer, Vec3{0.0f, 1.5f, edge}, Vec3{length, 3.0f, 1.0f});
    wall(rt, "Wall_South", wall_layer, Vec3{0.0f, 1.5f, -edge}, Vec3{length, 3.0f, 1.0f});
    wall(rt, "Wall_East", wall_layer, Vec3{edge, 1.5f, 0.0f}, Vec3{1.0f, 3.0f, length});
    wall(rt, "Wall_West", wall_layer, Vec3{-edge, 1.5f, 0.0f}, Vec3{1.0f, 3.0f, length});
}

std::shared_ptr<AnimatorController> brawler_controller(const BrawlerControllerOptions& options) {
    auto c = std::make_shared<AnimatorController>("Brawler");
    c->add_float("SPEED");
    c->add_float("ATTACK_SPEED", 1.0f);
    c->add_trigger("ATTACK");
    if (options.blend_tree_trigger) c->add_trigger("SWITCH_TO_BLEND_TREE");
    c->add_state("BLEND_TREE", AnimationClip("Locomotion", 1.0f, true)).tag = "BLEND_TREE";
    AnimationClip punch("ATTACK", 1.0f);
    // The time is in the clip, so the hit moves with the pace: at ATTACK_SPEED 2 the clip takes
    // 0.5 s and the event comes at 0.25 s.
    punch.add_event(0.5f, "on_apply_damage");
    ControllerState& state = c->add_state("ATTACK", punch);
    state.tag = options.punch_tag;
    state.speed_parameter = "ATTACK_SPEED";
    c->add_transition("BLEND_TREE", "ATTACK").when("ATTACK");
    // A punch plays to its end before locomotion resumes; the optional transition from any state
    // below is the one way to cut it short.
    c->add_transition("ATTACK", "BLEND_TREE").exit_at(1.0f);
    if (options.blend_tree_trigger) c->add_any_transition("BLEND_TREE").when("SWITCH_TO_BLEND_TREE");
    return c;
}

}  // namespace scenes
