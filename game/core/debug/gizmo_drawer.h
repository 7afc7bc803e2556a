#pragma once

#include "engine/core/maths.h"

// The editor's drawing pass for developer aids. The game build has no editor and never draws;
// a tool that wants the pictures hands its own drawer to the components' draw_gizmos.
class GizmoDrawer {
public:
    virtual ~GizmoDrawer() = default;

    virtual void set_color(const engine::Color& color) = 0;
    // Shapes are given in this frame; identity is world space.
    virtual void set_matrix(const engine::Mat4& matrix) = 0;
    virtual engine::Mat4 matrix() const = 0;
    virtual void draw_line(const engine::Vec3& from, const engine::Vec3& to) = 0;
    // Solid or as a wire frame.
    virtual void draw_sphere(const engine::Vec3& centre, float radius, bool solid) = 0;
    virtual void draw_cube(const engine::Vec3& centre, const engine::Vec3& size, bool solid) = 0;
};
