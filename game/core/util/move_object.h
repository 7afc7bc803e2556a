#pragma once

#include "engine/core/script.h"

// Drives its object straight ahead along its own forward axis.
class MoveObject : public engine::Script {
public:
    float speed = 5.0f;

    void update() override;
};
