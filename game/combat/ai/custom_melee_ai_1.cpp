/*
 * Adds a timed hyper armour and a single attack point to the shared chaser.
 */
#include "game/combat/ai/custom_melee_ai_1.h"

#include "engine/core/object.h"

void Custom_Melee_AI_1::strike_targets() {
    if (attackPoint) strike_from(*attackPoint);
}

void Custom_Melee_AI_1::on_hyperarmor() { start_routine(hyperarmor_timer()); }

engine::Routine Custom_Melee_AI_1::hyperarmor_timer() {
    co_await engine::wait_seconds(hyperarmor_active_duration);
    // Both flags change without a wait between them, so no frame falls in a gap between armour and
    // recovery. With the default 2 seconds each, the hold lasts about 4 seconds.
    hyperarmor = false;
    hyperarmor_recovery_frame = true;
    co_await engine::wait_seconds(hyperarmor_recovery_feame_duration);
    hyperarmor_recovery_frame = false;
}

bool Custom_Melee_AI_1::swing_step(float /*dt*/) {
    if (hyperarmor_recovery_frame) {
        stop_attack1();
        stop_attack2();
    }
    // The armour or its recovery holds the chaser still, outside the counter attack itself.
    if (is_attack2) return true;
    if (enable_hyperarmor_recoveryframe && (hyperarmor || hyperarmor_recovery_frame)) return false;
    swing_in_reach(true);
    return true;
}
