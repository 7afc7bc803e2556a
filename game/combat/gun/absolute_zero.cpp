/*
 * Chooses the freeze amount by level and runs the cooldown, which on_skill_trigger starts and
 * update counts down to ready.
 */
#include "game/combat/gun/absolute_zero.h"

#include "engine/core/runtime.h"

float Absolute_Zero::freeze_amount(int32_t level) const {
    switch (level) {
        case 1:
            return frozen_debuff_bonus_additional_percentage_level_1;
        case 2:
            return frozen_debuff_bonus_additional_percentage_level_2;
        case 3:
            return frozen_debuff_bonus_additional_percentage_level_3;
        default:
            return 0.0f;
    }
}

void Absolute_Zero::on_skill_trigger() {
    // A trigger during the cooldown is ignored, so it cannot push the end back.
    if (is_cooldown) return;
    is_cooldown = true;
    cooldownTimer = 0.0f;
}

void Absolute_Zero::update() {
    if (!is_cooldown) return;
    cooldownTimer += runtime().delta_time();
    if (cooldownTimer >= skill_cooldown) {
        is_cooldown = false;
        cooldownTimer = 0.0f;
    }
}
