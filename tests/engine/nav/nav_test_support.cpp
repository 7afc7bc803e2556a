/*
 * Builds the small worlds of the navigation tests in two forms: raw geometry handed straight to a
 * mesh build, and scene objects whose surfaces carry the same boxes. In both forms a floor is
 * placed by the centre of its top face and a wall by the centre of its foot, and the helpers shift
 * that by half a height to get the box centre.
 */
#include "tests/engine/nav/nav_test_support.h"

#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"

namespace navtest {

using engine::NavArea;
using engine::NavGeometry;
using engine::Vec3;

// size.y is ignored, as the slab is kSlab thick whatever is passed: a centre at y = 0 gives a box
// from -0.2 to 0.
void add_floor(NavGeometry& g, const Vec3& center, const Vec3& size) {
    g.add_box(center - Vec3{0.0f, kSlab * 0.5f, 0.0f}, Vec3{size.x, kSlab, size.z}, NavArea::Walkable);
}

void add_wall(NavGeometry& g, const Vec3& center, const Vec3& size) {
    g.add_box(center + Vec3{0.0f, size.y * 0.5f, 0.0f}, size, NavArea::Walkable);
}

NavGeometry plane_with_wall() {
    NavGeometry g;
    add_floor(g, Vec3{0.0f}, Vec3{20.0f, 0.0f, 20.0f});
    add_wall(g, Vec3{0.0f}, Vec3{12.0f, 2.0f, 0.5f});
    return g;
}

NavGeometry plane_and_island() {
    NavGeometry g;
    add_floor(g, Vec3{0.0f}, Vec3{20.0f, 0.0f, 20.0f});
    // The near edge is at 17 - 3 = 14, against the plane's edge at x = 10.
    add_floor(g, Vec3{17.0f, 0.0f, 0.0f}, Vec3{6.0f, 0.0f, 6.0f});
    return g;
}

NavGeometry bend() {
    NavGeometry g;
    add_floor(g, Vec3{2.0f, 0.0f, 8.0f}, Vec3{4.0f, 0.0f, 16.0f});
    // This lane starts at z = 18 - 2 = 16, just where the first one ends, so the two slabs touch
    // without overlapping.
    add_floor(g, Vec3{10.0f, 0.0f, 18.0f}, Vec3{20.0f, 0.0f, 4.0f});
    return g;
}

engine::Object& floor_object(engine::Runtime& rt, const Vec3& center, const Vec3& size,
                             const std::string& name) {
    engine::Object& o = rt.create_object(name);
    o.transform().set_position(center);
    o.add<engine::NavSurface>().add_box(Vec3{0.0f, -kSlab * 0.5f, 0.0f}, Vec3{size.x, kSlab, size.z});
    return o;
}

engine::Object& wall_object(engine::Runtime& rt, const Vec3& center, const Vec3& size,
                            const std::string& name) {
    engine::Object& o = rt.create_object(name);
    o.transform().set_position(center);
    o.add<engine::NavSurface>().add_box(Vec3{0.0f, size.y * 0.5f, 0.0f}, size);
    return o;
}

void plane_with_wall_objects(engine::Runtime& rt) {
    floor_object(rt, Vec3{0.0f}, Vec3{20.0f, 0.0f, 20.0f});
    wall_object(rt, Vec3{0.0f}, Vec3{12.0f, 2.0f, 0.5f});
}

engine::NavAgent& agent_at(engine::Runtime& rt, const Vec3& position, const std::string& name) {
    engine::Object& o = rt.create_object(name);
    o.transform().set_position(position);
    return o.add<engine::NavAgent>();
}

}  // namespace navtest
