#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/maths.h"

namespace engine {

// What a triangle is to the mesh builder. Walkable triangles become floor where
// their slope allows; obstacle triangles only block, so the top of a crate never turns into
// a floor a search could snap onto.
enum class NavArea : uint8_t { Walkable, Obstacle };

// A world-space triangle soup handed to the mesh builder. Triangles wind so that
// cross(b - a, c - a) points out of the solid: up for a floor.
class NavGeometry {
public:
    // Indices are three per triangle into vertices; to_world places the vertices.
    // A malformed list (count not a multiple of three, an index out of range) is refused
    // with a logged error and adds nothing.
    bool add_triangles(std::span<const Vec3> vertices, std::span<const int> indices,
                       NavArea area = NavArea::Walkable, const Mat4& to_world = Mat4(1.0f));
    // An axis-aligned box of the given full size in the frame of to_world.
    void add_box(const Vec3& center, const Vec3& size, NavArea area = NavArea::Walkable,
                 const Mat4& to_world = Mat4(1.0f));
    void append(const NavGeometry& other);
    void clear();

    bool empty() const { return areas_.empty(); }
    int vertex_count() const { return static_cast<int>(vertices_.size() / 3); }
    int triangle_count() const { return static_cast<int>(areas_.size()); }
    // Flat x, y, z triples, three indices per triangle, one area per triangle.
    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<NavArea>& areas() const { return areas_; }

private:
    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::vector<NavArea> areas_;
};

}  // namespace engine
