/*
 * Keeps a box as centre and half extents, so containment, overlap and nearest-point tests come
 * down to comparisons on each axis.
 */
#include "engine/physics/bounds.h"

#include <glm/common.hpp>

namespace engine {

Bounds Bounds::from_min_max(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

bool Bounds::contains(const Vec3& p) const {
    const Vec3 lo = min();
    const Vec3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Boxes overlap when on each axis the centres are no further apart than both half extents
// together; 3 apart with extents 1 and 2 just touch, which counts.
bool Bounds::intersects(const Bounds& o) const {
    const Vec3 d = glm::abs(centre - o.centre);
    const Vec3 r = extents + o.extents;
    return d.x <= r.x && d.y <= r.y && d.z <= r.z;
}

Vec3 Bounds::closest_point(const Vec3& p) const { return glm::clamp(p, min(), max()); }

float Bounds::sqr_distance(const Vec3& p) const {
    const Vec3 d = p - closest_point(p);
    return glm::dot(d, d);
}

void Bounds::encapsulate(const Vec3& p) { *this = from_min_max(glm::min(min(), p), glm::max(max(), p)); }

}  // namespace engine
