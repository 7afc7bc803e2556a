#pragma once

#include "engine/core/maths.h"

namespace engine {

// An axis-aligned box in world space, as centre and half extents.
struct Bounds {
    Vec3 centre{0.0f};
    Vec3 extents{0.0f};

    static Bounds from_min_max(const Vec3& min, const Vec3& max);

    Vec3 min() const { return centre - extents; }
    Vec3 max() const { return centre + extents; }
    Vec3 size() const { return extents * 2.0f; }

    // Inclusive of the faces.
    bool contains(const Vec3& point) const;
    bool intersects(const Bounds& other) const;
    // The point itself when inside, otherwise the nearest point on the box.
    Vec3 closest_point(const Vec3& point) const;
    float sqr_distance(const Vec3& point) const;
    // Grows the box to take in the point.
    void encapsulate(const Vec3& point);
};

}  // namespace engine
