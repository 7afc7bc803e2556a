#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"

namespace engine {
class Animator;
}

// Slows a creep's animation in stacks; each stack wears off on its own after debuffDuration.
// A creep that comes back from the pool starts unfrozen, whatever it died with.
class Frozen_Debuff : public engine::Script {
public:
    engine::Ref<engine::Animator> animator;
    float debuffDuration = 4.0f;
    // Fraction of the speed each stack takes away.
    float debuffAmount = 0.2f;
    float originalSpeed = 1.0f;
    int32_t debuffCount = 0;

    void start() override;
    void on_enable() override;
    void update() override;

    void ApplyDebuff();
    // No stacks, and the animator back at its original speed.
    void reset();

private:
    engine::Routine remove_stack_later();
    void apply_speed();
};
