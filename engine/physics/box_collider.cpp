/*
 * Stores a box's full edge lengths and derives scaled half extents from them, the same way for the
 * Bullet shape and for the inside test.
 */
#include "engine/physics/box_collider.h"

#include <glm/common.hpp>

#include "engine/physics/bullet_glue.h"

namespace engine {

void BoxCollider::set_size(const Vec3& size) {
    const Vec3 s = glm::abs(size);
    if (s == size_) return;
    size_ = s;
    reshape();
}

std::unique_ptr<btCollisionShape> BoxCollider::build_shape(const Vec3& scale) const {
    return std::make_unique<btBoxShape>(bullet::to_bt(size_ * scale * 0.5f));
}

bool BoxCollider::frame_contains(const Vec3& p, const Vec3& scale) const {
    // An edge of 2 at scale 3 reaches 3 either side.
    const Vec3 half = size_ * scale * 0.5f;
    return std::abs(p.x) <= half.x && std::abs(p.y) <= half.y && std::abs(p.z) <= half.z;
}

}  // namespace engine
