/*
 * Gives the shared chaser several attack points, an optional lasting hyper armour and a rest after
 * its counter attack, which starts from the animator state and is counted down in the swing step.
 */
#include "game/combat/ai/custom_melee_ai_2.h"

#include "engine/anim/state_view.h"
#include "engine/core/object.h"

void Custom_Melee_AI_2::awake() {
    if (enable_hyperarmor && infinite_hyperarmor) hyperarmor = true;
    ChaserBrain::awake();
}

void Custom_Melee_AI_2::strike_targets() {
    for (const engine::Ref<engine::Object>& point : attackPoints)
        if (point) strike_from(*point);
}

void Custom_Melee_AI_2::on_counter_attack_state(const engine::StateView& state) {
    // The rest counts from the last frame the finished counter attack is still showing.
    if (state.normalized_time() >= 1.0f) {
        isAttackCooldown = true;
        attackCooldownTimer = attackCooldown_time;
    }
}

bool Custom_Melee_AI_2::swing_step(float dt) {
    if (isAttackCooldown) {
        // The timer runs down before the swing check below, so the frame that ends the rest may
        // already swing.
        attackCooldownTimer -= dt;
        if (attackCooldownTimer <= 0.0f) isAttackCooldown = false;
        stop_attack1();
        stop_attack2();
    }
    if (!isAttackCooldown) swing_in_reach(false);
    return true;
}
