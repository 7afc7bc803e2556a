#pragma once

#include "engine/core/maths.h"
#include "engine/core/script.h"

// Spins its object at a constant rate in the physics steps, so bodies riding it move smoothly.
class SelfRotate : public engine::Script {
public:
    // Euler degrees per second about its own axes.
    engine::Vec3 rotationSpeed{0.0f, 100.0f, 0.0f};

    void fixed_update() override;
};
