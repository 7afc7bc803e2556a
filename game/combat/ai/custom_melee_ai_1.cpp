#include "game/combat/ai/custom_melee_ai_1.h"

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"

void Custom_Melee_AI_1::start() {
    if (!animator) animator = get<engine::Animator>();
}

void Custom_Melee_AI_1::takeHit() {
    if (hyperarmor) return;
    current_Combo_Hits_Taken_count += 1.0f;
    lastHitTime = static_cast<float>(runtime().time());
    if (current_Combo_Hits_Taken_count != trigger_hyperarmor_count) return;
    hyperarmor = true;
    current_Combo_Hits_Taken_count = 0.0f;
    if (animator) {
        animator->set_bool("ATTACK1", false);
        animator->set_bool("ATTACK2", true);
    }
    start_routine(hyperarmor_timer());
}

engine::Routine Custom_Melee_AI_1::hyperarmor_timer() {
    co_await engine::wait_seconds(hyperarmor_active_duration);
    hyperarmor = false;
    hyperarmor_recovery_frame = true;
    co_await engine::wait_seconds(hyperarmor_recovery_feame_duration);
    hyperarmor_recovery_frame = false;
}
