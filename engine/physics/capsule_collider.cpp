/*
 * Describes a capsule by radius, full height and axis. Both the Bullet shape and the inside test
 * take their size from scaled(), which keeps them in step; a setter calls reshape() only when its
 * value really changes.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/physics/bullet_glue.h"

namespace engine {

void CapsuleCollider::set_radius(float radius) {
    radius = std::abs(radius);
    if (radius == radius_) return;
    radius_ = radius;
    reshape();
}

void CapsuleCollider::set_height(float height) {
    height = std::abs(height);
    if (height == height_) return;
    height_ = height;
    reshape();
}

void CapsuleCollider::set_direction(Axis direction) {
    if (direction == direction_) return;
    direction_ = direction;
    reshape();
}

bool CapsuleCollider::capsule_contains(const Vec3& p, Axis axis, float radius, float cap_distance) {
    const int a = static_cast<int>(axis);
    Vec3 nearest{0.0f};
    const float half = cap_distance * 0.5f;
    // The nearest point of the segment between the cap centres; the point is inside when no
    // further than the radius from it.
    nearest[a] = std::clamp(p[a], -half, half);
    const Vec3 d = p - nearest;
    return glm::dot(d, d) <= radius * radius;
}

void CapsuleCollider::scaled(const Vec3& scale, float& radius, float& cap_distance) const {
    const int a = static_cast<int>(direction_);
    const float along = scale[a];
    // The cross-section stays round, so the larger of the two sideways scales sets the radius.
    const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    radius = radius_ * across;
    // Height 2 and radius 0.5 leave 1 between the cap centres; sideways scale 3 makes the radius
    // 1.5, and the negative remainder becomes 0, a sphere.
    cap_distance = std::max(0.0f, height_ * along - 2.0f * radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::build_shape(const Vec3& scale) const {
    float r = 0.0f;
    float h = 0.0f;
    scaled(scale, r, h);
    switch (direction_) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(r, h);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(r, h);
        case Axis::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(r, h);
}

bool CapsuleCollider::frame_contains(const Vec3& p, const Vec3& scale) const {
    float r = 0.0f;
    float h = 0.0f;
    scaled(scale, r, h);
    return capsule_contains(p, direction_, r, h);
}

}  // namespace engine
