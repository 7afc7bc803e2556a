#pragma once

#include "engine/core/maths.h"
#include "engine/core/script.h"

// Bobs its object up and down around where it started, as a triangle wave on game time.
class PingPongFloat : public engine::Script {
public:
    float amplitude = 0.5f;
    float frequency = 1.0f;

    void start() override;
    void update() override;

private:
    engine::Vec3 startPos{0.0f};
};
