#pragma once

#include <vector>

#include "engine/core/maths.h"

namespace engine {

// Complete: the path ends on the polygon holding the target, close to it. Partial: it ends as
// near the target as the mesh allows. Invalid: no path, because an end is off the mesh.
enum class NavPathStatus { Complete, Partial, Invalid };

// A planned route: the corners of the straight path, the start first and the end last.
// Reused across plans, so keeping one per caller avoids an allocation per plan.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;

    bool complete() const { return status == NavPathStatus::Complete; }
    // Length along the corners; 0 for an invalid path.
    float length() const;
    void clear();
};

}  // namespace engine
