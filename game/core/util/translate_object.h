#pragma once

#include "engine/core/script.h"

// Moves its object up and down at a steady speed within a band around its start height.
class TranslateObject : public engine::Script {
public:
    float speed = 1.0f;
    float distance = 2.0f;
    bool movingUp = true;

    void start() override;
    void update() override;

private:
    float startY = 0.0f;
};
