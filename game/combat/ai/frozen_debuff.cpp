#include "game/combat/ai/frozen_debuff.h"

#include "engine/anim/animator.h"

void Frozen_Debuff::start() {
    if (animator) originalSpeed = animator->speed();
}

void Frozen_Debuff::ApplyDebuff() {
    ++debuffCount;
    apply_speed();
    start_routine(remove_stack_later());
}

engine::Routine Frozen_Debuff::remove_stack_later() {
    co_await engine::wait_seconds(debuffDuration);
    if (debuffCount > 0) --debuffCount;
    apply_speed();
}

void Frozen_Debuff::apply_speed() {
    // The amount is read at every change, so a new amount applies to the stacks still on.
    float speed = originalSpeed;
    for (int32_t i = 0; i < debuffCount; ++i) speed *= 1.0f - debuffAmount;
    if (animator) animator->set_speed(speed);
}
