#pragma once

#include "engine/core/script.h"

// Ends a one-shot particle effect once its emission has run its duration.
class DestroyParticles : public engine::Script {
public:
    void start() override;
};
