#pragma once

#include <string_view>

#include "engine/core/maths.h"

namespace engine {

// A finger's phase as seen in one frame. Began and Ended/Cancelled each show for exactly one
// frame; a finger that only rests reads Stationary.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

std::string_view phase_name(TouchPhase phase);

struct Touch {
    int finger_id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f};        // screen pixels from the bottom-left
    Vec2 delta{0.0f};           // movement since the previous frame
    Vec2 start_position{0.0f};  // where the finger came down
    double start_time = 0.0;    // unscaled seconds at the touch's first frame
};

}  // namespace engine
