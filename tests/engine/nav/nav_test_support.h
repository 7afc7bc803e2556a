#pragma once

#include <string>

#include "engine/core/maths.h"
#include "engine/nav/nav_geometry.h"

namespace engine {
class NavAgent;
class Object;
class Runtime;
}  // namespace engine

namespace navtest {

// Floors are 0.2 m slabs whose top is at y = 0; walls stand 2 m on the floor.
inline constexpr float kSlab = 0.2f;

// Plane 20 x 20 around the origin with a wall across it from x = -6 to 6 at z = 0.
engine::NavGeometry plane_with_wall();
// The same plane plus an island 6 x 6 whose near edge is 4 m off the plane's +x side.
engine::NavGeometry plane_and_island();
// An L: a 4 m wide lane up +z from the origin to z = 20, then along +x at z 16..20.
engine::NavGeometry bend();

void add_floor(engine::NavGeometry& g, const engine::Vec3& center, const engine::Vec3& size);
void add_wall(engine::NavGeometry& g, const engine::Vec3& center, const engine::Vec3& size);

// Scene objects carrying the same shapes as surfaces.
engine::Object& floor_object(engine::Runtime& rt, const engine::Vec3& center, const engine::Vec3& size,
                             const std::string& name = "Floor");
engine::Object& wall_object(engine::Runtime& rt, const engine::Vec3& center, const engine::Vec3& size,
                            const std::string& name = "Wall");
// Surfaces for plane_with_wall().
void plane_with_wall_objects(engine::Runtime& rt);
// An object with an agent, at position.
engine::NavAgent& agent_at(engine::Runtime& rt, const engine::Vec3& position,
                           const std::string& name = "Agent");

}  // namespace navtest
