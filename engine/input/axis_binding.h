#pragma once

#include <string>
#include <vector>

#include "engine/input/key.h"

namespace engine {

enum class AxisSource : uint8_t { Keys, MouseX, MouseY, ScrollWheel };

// A named axis. A key axis reads +1 while a positive key is held, -1 while a negative one is,
// 0 for both or neither (its raw value); its smoothed value walks toward the raw value at
// `rise` units per real second, and back to 0 at `fall` units per real second once released.
// With `snap`, pressing the opposite direction restarts from 0 instead of sliding through it.
// Mouse and wheel axes read this frame's movement times `scale`, with no smoothing.
struct AxisBinding {
    std::string name;
    AxisSource source = AxisSource::Keys;
    std::vector<Key> positive;
    std::vector<Key> negative;
    float rise = 3.0f;
    float fall = 3.0f;
    bool snap = true;
    float scale = 1.0f;

    // "Horizontal" (D, Right / A, Left), "Vertical" (W, Up / S, Down), "Mouse X" and "Mouse Y"
    // (a tenth of the pixel movement) and "Mouse ScrollWheel" (a tenth per notch).
    static std::vector<AxisBinding> defaults();

    // One step of a key axis's smoothing over dt real seconds.
    float step(float value, float raw, float dt) const;
};

}  // namespace engine
