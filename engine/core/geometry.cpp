/*
 * Answers ray, box and plane queries. Boxes are stored as centre and half-size, so the tests first
 * derive the min and max corners, and growing a box to hold something rebuilds it from new
 * corners. Box limits are inclusive: a point on a face is contained, and boxes that only touch
 * intersect.
 */
#include "engine/core/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Ray::Ray(const Vec3& origin, const Vec3& direction)
    : origin(origin), direction(maths::normalize_safe(direction)) {}

Bounds Bounds::from_min_max(const Vec3& min, const Vec3& max) {
    Bounds b;
    // On one axis, min 2 and max 6 give centre 4 and extent 2.
    b.centre = (min + max) * 0.5f;
    b.extents = (max - min) * 0.5f;
    return b;
}

bool Bounds::contains(const Vec3& p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::intersects(const Bounds& o) const {
    const Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Vec3 Bounds::closest_point(const Vec3& p) const { return glm::clamp(p, min(), max()); }

float Bounds::sqr_distance(const Vec3& p) const {
    const Vec3 d = p - closest_point(p);
    // A point inside the box is its own closest point, so the result is 0.
    return glm::dot(d, d);
}

// A default box is a point at the origin and counts as content, so start from the first real point
// to keep the origin out.
void Bounds::encapsulate(const Vec3& p) { *this = from_min_max(glm::min(min(), p), glm::max(max(), p)); }

void Bounds::encapsulate(const Bounds& o) {
    *this = from_min_max(glm::min(min(), o.min()), glm::max(max(), o.max()));
}

// The amount is the total growth per axis, half on each side: size 4 expanded by 2 becomes 6.
void Bounds::expand(float amount) { extents += Vec3(amount * 0.5f); }

bool Bounds::intersect_ray(const Ray& ray, float& distance) const {
    // Slab test; an axis the ray runs parallel to must already hold the origin.
    float t_min = 0.0f;
    float t_max = std::numeric_limits<float>::infinity();
    const Vec3 lo = min(), hi = max();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        // Distances to the two faces of this slab. From origin 0 along +x, a box from 2 to 6 gives
        // 2 and 6, and the hit is at 2.
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        // A ray heading the negative way meets the high face first.
        if (t0 > t1) std::swap(t0, t1);
        t_min = std::max(t_min, t0);
        t_max = std::min(t_max, t1);
        if (t_min > t_max) return false;
    }
    distance = t_min;
    return true;
}

Plane::Plane(const Vec3& n, float d) {
    const float len = glm::length(n);
    // A zero normal cannot be scaled, so it becomes straight up and the distance is kept as given.
    normal = len > 0.0f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
    // The distance shrinks with the normal to keep the same plane: (0, 2, 0) with -6 becomes (0,
    // 1, 0) with -3, still y = 3.
    distance = len > 0.0f ? d / len : d;
}

Plane::Plane(const Vec3& n, const Vec3& point)
    : normal(maths::normalize_safe(n)), distance(-glm::dot(normal, point)) {}

Plane::Plane(const Vec3& a, const Vec3& b, const Vec3& c) : Plane(glm::cross(b - a, c - a), a) {}

bool Plane::raycast(const Ray& ray, float& enter) const {
    const float denom = glm::dot(normal, ray.direction);
    const float dist = -signed_distance(ray.origin);
    if (std::fabs(denom) < 1e-12f) {
        enter = 0.0f;
        return false;
    }
    // From y = 5 straight down to the plane y = 0, dist is -5 and denom -1, so enter is 5. A plane
    // behind the origin leaves a negative value here, and an origin on the plane gives 0; both
    // return false.
    enter = dist / denom;
    return enter > 0.0f;
}

}  // namespace engine
