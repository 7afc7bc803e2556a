#include "game/combat/ai/custom_range_ai_type_1.h"

#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "game/combat/ai/brain_motion.h"

void Custom_Range_AI_Type_1::start() { original_chase_distance = chase_distance; }

void Custom_Range_AI_Type_1::reset() {
    engine::log::info("reset");
    set_enabled(true);
    isInChasingDistance = is_stop_move = is_dead = isChasing = false;
    // A copy reset on its first hand-out has not taken its range yet; it still has it.
    if (started()) chase_distance = original_chase_distance;
    if (agent) {
        agent->set_stopped(false);
        agent->clear_path();
    }
}

void Custom_Range_AI_Type_1::on_get_hit() {
    if (is_dead || !enable_ai_when_get_hit) return;
    on_off = true;
    chase_distance = std::numeric_limits<float>::infinity();
}

void Custom_Range_AI_Type_1::chase() {
    if (animator)
        combat_ai::ease_float(*animator, combat_ai::kSpeedParameter, 1.0f, chase_accleration,
                              runtime().delta_time());
}

void Custom_Range_AI_Type_1::stop_move() {
    if (!agent || !agent->active_and_enabled()) return;
    isChasing = false;
    is_stop_move = true;
    if (!animator) return;
    const float speed = combat_ai::ease_float(*animator, combat_ai::kSpeedParameter, 0.0f, stop_accleration,
                                              runtime().delta_time());
    if (engine::maths::approximately(speed, 0.0f)) agent->clear_path();
}
