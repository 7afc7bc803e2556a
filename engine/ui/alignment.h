#pragma once

#include "engine/core/maths.h"

namespace engine {

// Nine ways to place something inside a larger area.
// clang-format off
enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// clang-format on

// Where the placed thing sits: x from the left (0, 0.5, 1), y downward from the top (0, 0.5, 1).
Vec2 alignment_from_top_left(Alignment alignment);

}  // namespace engine
