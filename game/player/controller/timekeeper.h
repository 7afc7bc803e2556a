#pragma once

namespace Corvane::Helpers {

// A frame time that keeps running while the game is paused, for smoothing that must not freeze
// at time scale 0.
class Timekeeper {
public:
    float prevRealTime = 0.0f;
    float thisRealTime = 0.0f;

    // Takes the real time since start-up; call once per frame before reading deltaTime.
    void UpdateTime();
    // The unscaled frame time while the game runs; while paused, the real time since the
    // previous UpdateTime.
    float deltaTime() const;
};

}  // namespace Corvane::Helpers
