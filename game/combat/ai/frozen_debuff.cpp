#include "game/combat/ai/frozen_debuff.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"

void Frozen_Debuff::start() {
    if (animator) originalSpeed = animator->speed();
}

void Frozen_Debuff::on_enable() {
    // Deactivation stopped the removal routines of whatever stacks were on; they would never
    // come off otherwise.
    if (started()) reset();
}

void Frozen_Debuff::update() {
    if (engine::InputState::of(runtime()).pressed(engine::Key::M)) ApplyDebuff();
}

void Frozen_Debuff::ApplyDebuff() {
    debuffCount = engine::maths::saturating_add(debuffCount, 1);
    apply_speed();
    start_routine(remove_stack_later());
}

void Frozen_Debuff::reset() {
    stop_all_routines();
    debuffCount = 0;
    apply_speed();
}

engine::Routine Frozen_Debuff::remove_stack_later() {
    co_await engine::wait_seconds(debuffDuration);
    if (debuffCount > 0) --debuffCount;
    apply_speed();
}

void Frozen_Debuff::apply_speed() {
    // The amount is read at every change, so a new amount applies to the stacks still on.
    const float speed = debuffCount > 0
                            ? originalSpeed * std::pow(1.0f - debuffAmount, static_cast<float>(debuffCount))
                            : originalSpeed;
    if (animator) animator->set_speed(speed);
}
