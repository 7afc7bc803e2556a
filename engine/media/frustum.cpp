/*
 * Tests points and boxes against inward-facing planes, rejecting as soon as one plane has the
 * whole shape behind it; touching a plane counts as inside.
 */
#include "engine/media/frustum.h"

#include <cmath>

namespace engine {

bool Frustum::contains(const Vec3& point) const {
    for (const Plane& p : planes)
        if (p.signed_distance(point) < 0.0f) return false;
    return true;
}

bool Frustum::overlaps(const Bounds& b) const {
    for (const Plane& p : planes) {
        // The box's half-size along the normal: extents (1, 2, 3) against normal (0, 1, 0) reach
        // 2.
        const float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                            std::fabs(p.normal.z) * b.extents.z;
        if (p.signed_distance(b.centre) + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
