/*
 * Finds where a ray crosses a plane: the plane's offset along its normal, divided by the
 * direction's share of that normal, gives the distance.
 */
#include "engine/ui/screen_ray.h"

#include <cmath>

namespace engine {

std::optional<Vec3> ScreenRay::hit_plane(const Vec3& point, const Vec3& normal, float* distance) const {
    const float facing = glm::dot(direction, normal);
    if (std::abs(facing) < 1e-6f) return std::nullopt;
    const float t = glm::dot(point - origin, normal) / facing;
    if (!both_ways && t < 0.0f) return std::nullopt;
    if (distance) *distance = t;
    return origin + direction * t;
}

}  // namespace engine
