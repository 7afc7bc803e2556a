#pragma once

#include "engine/core/script.h"

// Lets the player spin a showcased object with the mouse or a finger.
class Object_RotationController : public engine::Script {
public:
    float rotationSpeed = 5.0f;

    void update() override;

private:
    void turn(float x, float y);
};
