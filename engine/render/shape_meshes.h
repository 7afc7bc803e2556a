#pragma once

#include <vector>

#include "engine/core/maths.h"

namespace engine {

// Unit shapes as triangle soups (three points a face), built once and shared: a cube of edge
// 1, a sphere of radius 1, and the parts of a capsule along +Y.
struct ShapeMeshes {
    std::vector<Vec3> cube;
    std::vector<Vec3> sphere;
    // The sphere's faces split at its equator: upper half first, `upper_count` points of it.
    std::size_t upper_count = 0;
    // The equator's points, in order around +Y, first point repeated at the end.
    std::vector<Vec3> equator;

    static const ShapeMeshes& get();
};

}  // namespace engine
