#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace engine {

Transform* Transform::parent() const {
    Object* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

// Counts as a change even when the value is the same as before. Children's versions stay put,
// although their world placement moves too.
void Transform::set_local_position(const Vec3& p) {
    local_position_ = p;
    ++version_;
    owner_->runtime().note_transform_change(*owner_);
}

void Transform::set_local_rotation(const Quat& q) {
    // Converting to a matrix and rotating vectors both assume unit length.
    local_rotation_ = glm::normalize(q);
    ++version_;
    owner_->runtime().note_transform_change(*owner_);
}

void Transform::set_local_scale(const Vec3& s) {
    local_scale_ = s;
    ++version_;
    owner_->runtime().note_transform_change(*owner_);
}

Mat4 Transform::local_to_world() const {
    // Applied right to left: scale, rotate, translate, then the parent's matrix. Under an
    // unrotated parent at x = 10 scaled by 2, a local x of 1 lands at 12.
    Mat4 local = glm::translate(Mat4{1.0f}, local_position_) * glm::mat4_cast(local_rotation_) *
                 glm::scale(Mat4{1.0f}, local_scale_);
    if (const Transform* p = parent()) return p->local_to_world() * local;
    return local;
}

Mat4 Transform::world_to_local() const { return glm::inverse(local_to_world()); }

namespace {

// World placement as position, rotation and scale, composed down from the root. Cheaper than
// matrices for the common questions; non-uniform scale under rotation is treated per axis.
struct WorldPose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

WorldPose world_pose(const Transform& t) {
    const Transform* p = t.parent();
    if (!p) return {t.local_position(), t.local_rotation(), t.local_scale()};
    const WorldPose up = world_pose(*p);
    return {up.position + up.rotation * (up.scale * t.local_position()),
            glm::normalize(up.rotation * t.local_rotation()), up.scale * t.local_scale()};
}

// A flattened axis cannot be undone, so it yields 0 instead of infinity or NaN: (6, 4, 5) over (2,
// 0, 1) gives (3, 0, 5).
Vec3 divide_safe(const Vec3& v, const Vec3& s) {
    return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f, s.z != 0.0f ? v.z / s.z : 0.0f};
}

}  // namespace

Vec3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return local_position_;
    // The parent's pose is enough, since this transform's own rotation and scale do not move its
    // origin.
    const WorldPose up = world_pose(*p);
    return up.position + up.rotation * (up.scale * local_position_);
}

Quat Transform::rotation() const {
    if (const Transform* p = parent()) return glm::normalize(p->rotation() * local_rotation_);
    return local_rotation_;
}

Vec3 Transform::lossy_scale() const {
    if (const Transform* p = parent()) return p->lossy_scale() * local_scale_;
    return local_scale_;
}

void Transform::set_position(const Vec3& p) {
    const Transform* parent_t = parent();
    if (!parent_t) {
        set_local_position(p);
        return;
    }
    const WorldPose up = world_pose(*parent_t);
    // Undoes position() in reverse order: subtract, unturn, unscale. Under an unrotated parent at
    // x = 10 scaled by 2, a world x of 14 is stored as 2.
    set_local_position(divide_safe(glm::inverse(up.rotation) * (p - up.position), up.scale));
}

void Transform::set_rotation(const Quat& q) {
    if (const Transform* parent_t = parent())
        set_local_rotation(glm::inverse(parent_t->rotation()) * q);
    else
        set_local_rotation(q);
}

void Transform::set_position_and_rotation(const Vec3& p, const Quat& q) {
    // One walk up the parent chain for both: the parent's world rotation is the same either way.
    const Transform* parent_t = parent();
    if (!parent_t) {
        local_position_ = p;
        local_rotation_ = glm::normalize(q);
    } else {
        const WorldPose up = world_pose(*parent_t);
        const Quat inverse_up = glm::inverse(up.rotation);
        local_position_ = divide_safe(inverse_up * (p - up.position), up.scale);
        local_rotation_ = glm::normalize(inverse_up * q);
    }
    version_ += 2;
    owner_->runtime().note_transform_change(*owner_);
}

Vec3 Transform::euler_angles() const { return maths::to_euler(rotation()); }
Vec3 Transform::local_euler_angles() const { return maths::to_euler(local_rotation_); }
void Transform::set_euler_angles(const Vec3& degrees) { set_rotation(maths::euler(degrees)); }
void Transform::set_local_euler_angles(const Vec3& degrees) { set_local_rotation(maths::euler(degrees)); }

Vec3 Transform::forward() const { return rotation() * maths::kForward; }
Vec3 Transform::right() const { return rotation() * maths::kRight; }
Vec3 Transform::up() const { return rotation() * maths::kUp; }
void Transform::set_forward(const Vec3& direction) { set_rotation(maths::look_rotation(direction)); }

Vec3 Transform::transform_point(const Vec3& p) const {
    const WorldPose w = world_pose(*this);
    return w.position + w.rotation * (w.scale * p);
}
Vec3 Transform::inverse_transform_point(const Vec3& p) const {
    const WorldPose w = world_pose(*this);
    return divide_safe(glm::inverse(w.rotation) * (p - w.position), w.scale);
}
Vec3 Transform::transform_direction(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::inverse_transform_direction(const Vec3& d) const { return glm::inverse(rotation()) * d; }
Vec3 Transform::transform_vector(const Vec3& v) const { return Vec3(local_to_world() * Vec4(v, 0.0f)); }
Vec3 Transform::inverse_transform_vector(const Vec3& v) const {
    return Vec3(world_to_local() * Vec4(v, 0.0f));
}

void Transform::translate(const Vec3& delta, Space space) {
    // The delta is turned but not scaled, so its length stays in world units whatever the object's
    // scale.
    if (space == Space::Self)
        set_position(position() + transform_direction(delta));
    else
        set_position(position() + delta);
}

void Transform::rotate(const Vec3& euler_degrees, Space space) {
    const Quat q = maths::euler(euler_degrees);
    // Multiplying on the right turns about the object's own axes; on the left, about the world's.
    if (space == Space::Self)
        set_local_rotation(local_rotation_ * q);
    else
        set_rotation(q * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    if (space == Space::Self)
        set_local_rotation(local_rotation_ * maths::angle_axis(degrees, axis));
    else
        set_rotation(maths::angle_axis(degrees, axis) * rotation());
}

void Transform::rotate_around(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat q = maths::angle_axis(degrees, axis);
    // Swings the offset from the pivot: (3, 0, 0) turned 180 degrees about Y around (1, 0, 0) ends
    // at (-1, 0, 0).
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::look_at(const Vec3& target, const Vec3& world_up) {
    const Vec3 dir = target - position();
    // Closer than a millionth of a unit there is no usable direction, so the rotation is kept.
    if (maths::sqr_magnitude(dir) < 1e-12f) return;
    set_rotation(maths::look_rotation(dir, world_up));
}

}  // namespace engine
