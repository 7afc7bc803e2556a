#include "game/combat/ai/custom_melee_ai_2.h"

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"

void Custom_Melee_AI_2::awake() {
    if (enable_hyperarmor && infinite_hyperarmor) hyperarmor = true;
}

void Custom_Melee_AI_2::start() {
    if (!animator) animator = get<engine::Animator>();
}

void Custom_Melee_AI_2::takeHit() {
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
}
