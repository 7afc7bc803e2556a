#pragma once

#include "engine/core/script.h"

// Hands its object to the engine's timed destruction as soon as it runs.
class DestroyAfterTime : public engine::Script {
public:
    // Seconds of game time.
    float delay = 5.0f;

    void start() override;
};
