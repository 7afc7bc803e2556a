#pragma once

#include "engine/core/script.h"

// A pointing hand that nudges sideways and back without end, also while play is paused.
class HandPointerMovement : public engine::Script {
public:
    float moveDistance = 10.0f;
    float moveDuration = 0.5f;

    void start() override;
};
