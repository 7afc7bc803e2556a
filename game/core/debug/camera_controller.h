#pragma once

#include "engine/core/script.h"

// A free-flying test camera: moves on the movement axes, turns with a finger or the mouse.
class CameraController : public engine::Script {
public:
    float movementSpeed = 10.0f;
    // Read by nothing; kept for the scene data.
    float rotationSpeedPC = 100.0f;
    float rotationSpeedMobile = 0.5f;
    float rotationSpeed = 0.0f;

    void start() override;
    void update() override;
};
