#pragma once

#include <optional>

#include "engine/core/maths.h"

namespace engine {

// A line of sight through a screen point: from a camera for world-space canvases, or straight
// along +Z through the pixel for screen-space ones (which have no depth, so `both_ways`).
struct ScreenRay {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    bool both_ways = false;

    // Where the ray meets a plane, and how far along it; nothing when it runs parallel or the
    // plane lies behind a one-way ray.
    std::optional<Vec3> hit_plane(const Vec3& point, const Vec3& normal, float* distance = nullptr) const;
};

}  // namespace engine
