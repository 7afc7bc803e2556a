#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/maths.h"
#include "engine/nav/nav_geometry.h"

namespace engine {

// Marks an object's geometry for the navigation mesh of its scene. Shapes are given in the
// object's local frame and placed by its transform when the mesh is built, so a scene builder
// can lay out walkable floors and blocking walls the same way it lays out everything else.
// Only surfaces on active objects, with the component enabled, feed a build.
class NavSurface : public Component {
public:
    NavArea area() const { return area_; }
    void set_area(NavArea area) { area_ = area; }

    // Triangles wind so that cross(b - a, c - a) points up for a floor.
    void add_mesh(std::vector<Vec3> vertices, std::vector<int> indices);
    // An axis-aligned box of the given full size, in the object's frame.
    void add_box(const Vec3& center, const Vec3& size);
    void clear();

    // This surface's shapes in world space, with its area.
    void append_to(NavGeometry& out) const;

    void awake() override;

private:
    struct Mesh {
        std::vector<Vec3> vertices;
        std::vector<int> indices;
    };
    struct Box {
        Vec3 center;
        Vec3 size;
    };
    NavArea area_ = NavArea::Walkable;
    std::vector<Mesh> meshes_;
    std::vector<Box> boxes_;
};

}  // namespace engine
