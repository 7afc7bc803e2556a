#pragma once

#include "engine/core/maths.h"
#include "engine/core/script.h"

// Spins its object about one of its own axes.
class ContinuousRotation : public engine::Script {
public:
    engine::Vec3 rotationAxis{0.0f, 1.0f, 0.0f};
    // Degrees per second of game time.
    float rotationSpeed = 90.0f;

    void update() override;
};
