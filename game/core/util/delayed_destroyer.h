#pragma once

#include "engine/core/routine.h"
#include "engine/core/script.h"

// Destroys its object a while after being asked to.
class DelayedDestroyer : public engine::Script {
public:
    // Seconds of game time.
    float delay = 3.0f;

    void start_delay_Destroy();

private:
    engine::Routine destroy_later();
};
