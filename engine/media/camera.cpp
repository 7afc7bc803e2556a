/*
 * Converts points between world, camera, viewport and screen space, and builds rays and frustum
 * planes from the same half_view() extents, so that all of them agree. World points go through
 * to_camera() to the viewport and then to the screen; the way back ends in from_camera().
 * Placement and screen size are read on each call, so results follow the object at once. Enabling
 * a camera enters it in the runtime's CameraRegistry, which the static lookups search; disabling
 * and destruction take it out.
 */
#include "engine/media/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/media/camera_registry.h"

namespace engine {

namespace {
// Keeps a point exactly in the camera's plane from dividing by zero.
constexpr float kMinDepth = 1e-7f;
constexpr float kMinClipGap = 0.01f;
}  // namespace

Camera::~Camera() {
    // Removing twice is harmless, so this may follow on_disable() and on_destroy(). registry_ is
    // not reset by them, so the registry must outlive a camera that was ever enabled.
    if (registry_) registry_->remove(*this);
}

void Camera::set_field_of_view(float degrees) {
    if (std::isfinite(degrees)) field_of_view_ = maths::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

void Camera::set_near_clip(float distance) {
    if (!std::isfinite(distance)) return;
    near_ = std::max(kMinNearClip, distance);
    // Near wins over far here: near 5 with far 2 moves far to 5.01. set_far_clip() instead raises
    // its own argument and leaves near alone.
    if (far_ < near_ + kMinClipGap) far_ = near_ + kMinClipGap;
}

void Camera::set_far_clip(float distance) {
    if (std::isfinite(distance)) far_ = std::max(distance, near_ + kMinClipGap);
}

float Camera::aspect() const {
    // Zero means not set, and the shape comes from the viewport: half the width of a 1920 by 1080
    // screen gives 960 / 1080, about 0.89. An empty viewport gives 1, which keeps half_view() from
    // having zero width.
    if (aspect_ > 0.0f) return aspect_;
    const float w = rect_.z * static_cast<float>(screen_width());
    const float h = rect_.w * static_cast<float>(screen_height());
    return h > 0.0f && w > 0.0f ? w / h : 1.0f;
}

void Camera::set_aspect(float aspect) {
    if (std::isfinite(aspect) && aspect > 0.0f) aspect_ = aspect;
}

void Camera::set_ortho_half_height(float size) {
    if (std::isfinite(size) && size > 0.0f) ortho_size_ = size;
}

void Camera::set_viewport_rect(const Vec4& rect) {
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.z) || !std::isfinite(rect.w))
        return;
    const float x = maths::clamp01(rect.x), y = maths::clamp01(rect.y);
    // Position is kept and size gives way, so the rectangle stays on the screen: x 0.75 with width
    // 0.5 becomes width 0.25.
    rect_ = {x, y, maths::clamp(rect.z, 0.0f, 1.0f - x), maths::clamp(rect.w, 0.0f, 1.0f - y)};
}

int Camera::screen_width() const { return runtime().app().screen_width(); }
int Camera::screen_height() const { return runtime().app().screen_height(); }
int Camera::width_px() const {
    return static_cast<int>(std::lround(rect_.z * static_cast<float>(screen_width())));
}
int Camera::height_px() const {
    return static_cast<int>(std::lround(rect_.w * static_cast<float>(screen_height())));
}

Vec3 Camera::to_camera(const Vec3& world) const {
    const Transform& t = transform();
    // Undoes the placement in reverse order, translation first and then rotation; from_camera()
    // rotates first and then translates.
    return maths::rotate(maths::inverse(t.rotation()), world - t.position());
}

Vec3 Camera::from_camera(const Vec3& local) const {
    const Transform& t = transform();
    return t.position() + maths::rotate(t.rotation(), local);
}

Vec2 Camera::half_view() const {
    const float a = aspect();
    if (projection == Projection::Orthographic) return {ortho_size_ * a, ortho_size_};
    // The field of view is vertical, so width follows from the aspect: 90 degrees at aspect 2
    // gives {2, 1}.
    const float h = std::tan(field_of_view_ * 0.5f * maths::kDeg2Rad);
    return {h * a, h};
}

Vec3 Camera::world_to_viewport(const Vec3& world) const {
    const Vec3 l = to_camera(world);
    const Vec2 hv = half_view();
    Vec2 ndc{l.x / hv.x, l.y / hv.y};
    if (projection == Projection::Perspective) {
        // Only the divisor is held away from zero; the returned z stays the true depth. Behind the
        // camera z is negative and x and y come out mirrored, so callers must check z before using
        // them.
        const float z = std::fabs(l.z) < kMinDepth ? std::copysign(kMinDepth, l.z) : l.z;
        ndc /= z;
    }
    // Maps -1..1 to 0..1. With half extents of 1, camera point (1, 0, 2) has ndc x 0.5 and lands
    // at viewport x 0.75.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, l.z};
}

Vec3 Camera::viewport_to_world(const Vec3& v) const {
    const Vec2 hv = half_view();
    const Vec2 ndc{v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f};
    Vec3 local{ndc.x * hv.x, ndc.y * hv.y, v.z};
    if (projection == Projection::Perspective) {
        // Undoes the perspective divide: viewport x 0.75 at depth 2 returns to camera x 1. At
        // depth 0 every viewport point collapses onto the camera's position.
        local.x *= v.z;
        local.y *= v.z;
    }
    return from_camera(local);
}

Vec3 Camera::viewport_to_screen(const Vec3& v) const {
    const float w = static_cast<float>(screen_width()), h = static_cast<float>(screen_height());
    return {(rect_.x + v.x * rect_.z) * w, (rect_.y + v.y * rect_.w) * h, v.z};
}

Vec3 Camera::screen_to_viewport(const Vec3& s) const {
    const float w = rect_.z * static_cast<float>(screen_width());
    const float h = rect_.w * static_cast<float>(screen_height());
    const float x0 = rect_.x * static_cast<float>(screen_width());
    const float y0 = rect_.y * static_cast<float>(screen_height());
    // Offsets are taken from the viewport's corner: with x 0.5 and width 0.5 on a 1920 pixel
    // screen, pixel 1440 gives (1440 - 960) / 960 = 0.5. An empty side gives 0 instead of dividing
    // by zero.
    return {w > 0.0f ? (s.x - x0) / w : 0.0f, h > 0.0f ? (s.y - y0) / h : 0.0f, s.z};
}

Vec3 Camera::world_to_screen(const Vec3& world) const { return viewport_to_screen(world_to_viewport(world)); }
Vec3 Camera::screen_to_world(const Vec3& screen) const {
    return viewport_to_world(screen_to_viewport(screen));
}

Ray Camera::ray_through_viewport_point(const Vec2& v) const {
    const Vec2 hv = half_view();
    const Vec2 ndc{v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f};
    const Transform& t = transform();
    if (projection == Projection::Orthographic)
        return Ray(from_camera({ndc.x * hv.x, ndc.y * hv.y, near_}), t.forward());
    // This point lies at depth 1, so scaling it by near_ puts the origin on the near plane, and
    // rotating it alone gives the direction. Orthographic rays share the forward direction and
    // differ only in origin.
    const Vec3 through{ndc.x * hv.x, ndc.y * hv.y, 1.0f};
    return Ray(from_camera(through * near_), maths::rotate(t.rotation(), through));
}

Ray Camera::ray_through_screen_point(const Vec2& screen) const {
    // The depth is a filler; only x and y are used.
    const Vec3 v = screen_to_viewport({screen.x, screen.y, 0.0f});
    return ray_through_viewport_point({v.x, v.y});
}

Frustum Camera::frustum() const {
    const Transform& t = transform();
    const Quat r = t.rotation();
    const Vec3 p = t.position();
    const Vec3 f = maths::rotate(r, maths::kForward);
    const Vec2 hv = half_view();
    Frustum out;
    auto side = [&](Frustum::Side which, const Vec3& local_normal, const Vec3& local_point) {
        out.planes[which] = Plane(maths::rotate(r, local_normal), from_camera(local_point));
    };
    if (projection == Projection::Perspective) {
        // Perspective sides all pass through the camera's position. The left edge at depth z is
        // (-hv.x * z, 0, z), whose dot product with this normal is 0, while points further right
        // give positive values, so the normal faces inwards.
        side(Frustum::Left, {1.0f, 0.0f, hv.x}, {0.0f, 0.0f, 0.0f});
        side(Frustum::Right, {-1.0f, 0.0f, hv.x}, {0.0f, 0.0f, 0.0f});
        side(Frustum::Bottom, {0.0f, 1.0f, hv.y}, {0.0f, 0.0f, 0.0f});
        side(Frustum::Top, {0.0f, -1.0f, hv.y}, {0.0f, 0.0f, 0.0f});
    } else {
        side(Frustum::Left, {1.0f, 0.0f, 0.0f}, {-hv.x, 0.0f, 0.0f});
        side(Frustum::Right, {-1.0f, 0.0f, 0.0f}, {hv.x, 0.0f, 0.0f});
        side(Frustum::Bottom, {0.0f, 1.0f, 0.0f}, {0.0f, -hv.y, 0.0f});
        side(Frustum::Top, {0.0f, -1.0f, 0.0f}, {0.0f, hv.y, 0.0f});
    }
    out.planes[Frustum::Near] = Plane(f, p + f * near_);
    // The far normal points back at the camera, since inside lies on the near side of it.
    out.planes[Frustum::Far] = Plane(-f, p + f * far_);
    return out;
}

Camera* Camera::main_camera(Runtime& runtime) {
    const auto* registry = runtime.find_system<CameraRegistry>();
    // Without a registry there is no camera to find, so the answer is null.
    if (!registry) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : registry->cameras())
        if (c->active_and_enabled() && c->object().compare_tag("MainCamera") &&
            (!best || c->creation_seq() < best->creation_seq()))
            best = c;
    return best;
}

std::vector<Camera*> Camera::all(Runtime& runtime) {
    std::vector<Camera*> out;
    if (const auto* registry = runtime.find_system<CameraRegistry>())
        for (Camera* c : registry->cameras())
            if (c->active_and_enabled()) out.push_back(c);
    return out;
}

void Camera::on_enable() {
    // The registry is kept for the later removals; add() ignores a camera that is already entered.
    registry_ = &runtime().system<CameraRegistry>();
    registry_->add(*this);
}

void Camera::on_disable() {
    if (registry_) registry_->remove(*this);
}

void Camera::on_destroy() {
    if (registry_) registry_->remove(*this);
}

}  // namespace engine
