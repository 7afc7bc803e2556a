/*
 * Sizes a sphere from its radius and the largest scale axis, using the same scaled radius for the
 * Bullet shape and the containment test.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/physics/bullet_glue.h"

namespace engine {

void SphereCollider::set_radius(float radius) {
    radius = std::abs(radius);
    if (radius == radius_) return;
    radius_ = radius;
    reshape();
}

float SphereCollider::scaled_radius(const Vec3& scale) const {
    // Radius 0.5 under scale (1, 3, 2) gives 1.5.
    return radius_ * std::max({scale.x, scale.y, scale.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::build_shape(const Vec3& scale) const {
    return std::make_unique<btSphereShape>(scaled_radius(scale));
}

bool SphereCollider::frame_contains(const Vec3& p, const Vec3& scale) const {
    const float r = scaled_radius(scale);
    // Comparing squares avoids a root; a point on the surface counts as inside.
    return glm::dot(p, p) <= r * r;
}

}  // namespace engine
