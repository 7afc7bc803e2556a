#pragma once

#include "engine/core/maths.h"

namespace engine {

// A half-line: origin and a unit direction. Shared by camera picking and physics queries.
struct Ray {
    Ray() = default;
    // The direction is normalised; a zero direction stays zero.
    Ray(const Vec3& origin, const Vec3& direction);

    Vec3 point_at(float distance) const { return origin + direction * distance; }

    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

// An axis-aligned box by centre and half-size.
struct Bounds {
    Bounds() = default;
    Bounds(const Vec3& centre, const Vec3& size) : centre(centre), extents(size * 0.5f) {}
    static Bounds from_min_max(const Vec3& min, const Vec3& max);

    Vec3 min() const { return centre - extents; }
    Vec3 max() const { return centre + extents; }
    Vec3 size() const { return extents * 2.0f; }

    bool contains(const Vec3& point) const;
    bool intersects(const Bounds& other) const;
    Vec3 closest_point(const Vec3& point) const;
    float sqr_distance(const Vec3& point) const;
    void encapsulate(const Vec3& point);
    void encapsulate(const Bounds& other);
    void expand(float amount);
    // Distance along the ray to the box (0 when the origin is inside); false on a miss.
    bool intersect_ray(const Ray& ray, float& distance) const;

    Vec3 centre{0.0f};
    Vec3 extents{0.0f};
};

// The plane of points p with dot(normal, p) + distance = 0; the normal is unit length.
struct Plane {
    Plane() = default;
    Plane(const Vec3& normal, float distance);
    Plane(const Vec3& normal, const Vec3& point);
    // Through three points; the normal is cross(b - a, c - a).
    Plane(const Vec3& a, const Vec3& b, const Vec3& c);

    float signed_distance(const Vec3& point) const { return glm::dot(normal, point) + distance; }
    bool side(const Vec3& point) const { return signed_distance(point) > 0.0f; }
    Vec3 closest_point(const Vec3& point) const { return point - normal * signed_distance(point); }
    // Distance along the ray to the plane; false when parallel or behind the origin.
    bool raycast(const Ray& ray, float& enter) const;

    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
};

}  // namespace engine
