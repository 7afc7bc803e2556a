#pragma once

#include <array>

#include "engine/core/geometry.h"

namespace engine {

// Six planes facing inwards, in the order left, right, bottom, top, near, far.
struct Frustum {
    enum Side { Left, Right, Bottom, Top, Near, Far };

    std::array<Plane, 6> planes{};

    bool contains(const Vec3& point) const;
    // True unless the box lies wholly outside one plane. Boxes just beyond a corner, outside
    // two planes at once but no single one, also pass: the test is conservative.
    bool overlaps(const Bounds& bounds) const;
};

}  // namespace engine
