#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/maths.h"
#include "engine/media/frustum.h"

namespace engine {

class CameraRegistry;
class Runtime;

enum class Projection { Perspective, Orthographic };

// A view into the world from its object's placement, looking along +Z with +Y up. Nothing is
// rendered; the camera answers the questions games ask of one.
//
// Screen points are pixels from the bottom-left corner of the screen (the Application's screen
// size), viewport points 0..1 across the camera's viewport rectangle; both carry in z the
// distance in front of the camera along its forward axis. The object's scale is ignored.
class Camera : public Component {
public:
    static constexpr float kMinFieldOfView = 1.0f;
    static constexpr float kMaxFieldOfView = 179.0f;
    static constexpr float kMinNearClip = 0.01f;

    // Vertical, in degrees, held within kMinFieldOfView..kMaxFieldOfView.
    float field_of_view() const { return field_of_view_; }
    void set_field_of_view(float degrees);
    float near_clip() const { return near_; }
    float far_clip() const { return far_; }
    // Near is at least kMinNearClip; far stays beyond near.
    void set_near_clip(float distance);
    void set_far_clip(float distance);
    // Width over height: the viewport's own unless set.
    float aspect() const;
    void set_aspect(float aspect);
    void reset_aspect() { aspect_ = 0.0f; }

    Projection projection = Projection::Perspective;
    // Half the view's height in world units, for orthographic cameras.
    float ortho_half_height() const { return ortho_size_; }
    void set_ortho_half_height(float size);

    // Normalised x, y, width, height of the screen that this camera draws into.
    Vec4 viewport_rect() const { return rect_; }
    void set_viewport_rect(const Vec4& rect);
    int width_px() const;
    int height_px() const;
    int screen_width() const;
    int screen_height() const;

    // Cameras with a higher order draw over lower ones.
    float draw_order = 0.0f;
    int layer_mask = -1;
    Color background{0.19f, 0.3f, 0.47f, 1.0f};

    Vec3 world_to_screen(const Vec3& world) const;
    Vec3 world_to_viewport(const Vec3& world) const;
    Vec3 screen_to_world(const Vec3& screen) const;
    Vec3 viewport_to_world(const Vec3& viewport) const;
    Vec3 screen_to_viewport(const Vec3& screen) const;
    Vec3 viewport_to_screen(const Vec3& viewport) const;
    // From the near plane through the point, away from the camera.
    Ray ray_through_screen_point(const Vec2& screen) const;
    Ray ray_through_viewport_point(const Vec2& viewport) const;

    Frustum frustum() const;
    bool sees(const Bounds& bounds) const { return frustum().overlaps(bounds); }

    // The enabled camera on an active object tagged "MainCamera" made first; none when there
    // is no such camera.
    static Camera* main_camera(Runtime& runtime);
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> all(Runtime& runtime);

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    ~Camera() override;

private:
    friend class CameraRegistry;

    // Camera space: x right, y up, z forward.
    Vec3 to_camera(const Vec3& world) const;
    Vec3 from_camera(const Vec3& local) const;
    // Half-extents of the view at unit distance (perspective) or in world units (orthographic).
    Vec2 half_view() const;

    float field_of_view_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float aspect_ = 0.0f;
    float ortho_size_ = 5.0f;
    Vec4 rect_{0.0f, 0.0f, 1.0f, 1.0f};
    CameraRegistry* registry_ = nullptr;
    std::size_t slot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
