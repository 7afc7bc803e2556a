#pragma once

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class RigidBody;
}

// The thrown spear ("Spear"). Here so far: what its launch and the pool's reuse need.
class ArrowController : public engine::Script {
public:
    float shootForce = 10.0f;
    engine::Vec3 initialVelocity{0.0f};
    engine::Ref<engine::RigidBody> rb;
    bool hasCollided = false;

    void start() override;

    // Launches it along its forward direction.
    void initial_force();
};
