/*
 * Decides each frame whether a shooting creep stands, shoots or chases. step measures the ranges,
 * turns the body, and then either holds the creep in place for a running range action, raises
 * ai_start_handle_range_action when the target is near enough and in sight, or chases. That flag
 * is the link to the attack component, which clears it when its wait is over; reset clears it when
 * the action was cut off. The small overrides hand the attack's tag, trigger, stop and reset to
 * the base brain.
 */
#include "game/combat/ai/custom_range_ai_type_1.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "game/combat/ai/brain_motion.h"
#include "game/combat/ai/custom_combo_ai_attack_type_1.h"
#include "game/combat/ai/custom_range_ai_attack_type_1.h"
#include "game/combat/ai/field_of_view.h"

namespace {

// A named string rather than a literal because attack_tag and attack_trigger return references,
// which must outlive the call.
const std::string kDefaultFireTag = "FIRE";

}  // namespace

// A missing attack is not fatal: the brain still runs, and the overrides below fall back to the
// default tag or do nothing.
void Custom_Range_AI_Type_1::start() {
    if (!selfcustom_range_AI_Attack_Type_1)
        engine::log::warning(object().name() + " has no Custom_Range_AI_Attack_Type_1 to shoot with.");
    FactionBrain::start();
}

const std::string& Custom_Range_AI_Type_1::attack_tag() const {
    return selfcustom_range_AI_Attack_Type_1 ? selfcustom_range_AI_Attack_Type_1->attack_stats_tag
                                             : kDefaultFireTag;
}

const std::string& Custom_Range_AI_Type_1::attack_trigger() const {
    return selfcustom_range_AI_Attack_Type_1 ? selfcustom_range_AI_Attack_Type_1->fire_animation_name
                                             : kDefaultFireTag;
}

void Custom_Range_AI_Type_1::stop_attack_component() {
    if (selfcustom_range_AI_Attack_Type_1) selfcustom_range_AI_Attack_Type_1->stop_attack();
}

void Custom_Range_AI_Type_1::reset_attack_component() {
    if (selfcustom_range_AI_Attack_Type_1) selfcustom_range_AI_Attack_Type_1->reset();
}

Custom_Combo_AI_Attack_Type_1* Custom_Range_AI_Type_1::revive_attack() {
    return get<Custom_Combo_AI_Attack_Type_1>();
}

void Custom_Range_AI_Type_1::reset() {
    FactionBrain::reset();
    isInShootDistance = wasblend_delay_Enabled = false;
    if (Custom_Range_AI_Attack_Type_1* attack = selfcustom_range_AI_Attack_Type_1.get()) {
        if (animator) animator->reset_trigger(attack->fire_animation_name);
        // An action cut short by the death is over; one still running keeps its flags.
        if (!attack->action_running()) {
            attack->clear_finished_action();
            // Normally wait_next_action clears this. With its routine gone nobody would, and step
            // would keep the creep standing after reuse.
            ai_start_handle_range_action = false;
        }
    }
}

void Custom_Range_AI_Type_1::step() {
    const float dt = runtime().delta_time();
    engine::Transform& body = transform();

    track_target();

    // Shooting distance and chase range.
    isInShootDistance = distanceToTarget <= vaild_shooting_distance + stop_distanceBuffer;
    isInChasingDistance = distanceToTarget <= chase_distance;
    if (isInChasingDistance) {
        is_look_at = true;
    } else {
        is_look_at = false;
        // A patrolling creep keeps moving when the target is beyond chase range; others come to
        // rest.
        if (!patrol) stop_move();
        if (is_in_attack_stats) fire_blend_tree_trigger();
    }

    // Comes after the range flags, so they are up to date even on a frame that ends here.
    if (stand_down_without_target()) return;

    // Face the target, or follow the agent's corners while chasing.
    if (target_Opponent && isInChasingDistance) {
        // Restarts the action clock once, on the first frame with a target in chase range; the
        // flag stays up until reset, so losing and regaining the target does not repeat it.
        if (!wasblend_delay_Enabled) {
            wasblend_delay_Enabled = true;
            lastActionTime = 0.0f;
        }
        engine::Vec3 to_target = target_Opponent->transform().position() - body.position();
        if (lockYAxis) to_target = combat_ai::flattened(to_target);
        // Without a path the body turns at rotate_speed. With one, a running action turns it at
        // the separate aim_rotate_speed, where 50 degrees per second at a dt of 0.02 is 1 degree a
        // frame, and otherwise it follows the path. isChasing still holds the previous frame's
        // value here, as it is set further down.
        if (!agent || !agent->has_path()) {
            combat_ai::turn_towards(body, to_target, rotate_speed * dt);
        } else if (ai_start_handle_range_action) {
            combat_ai::turn_towards(body, to_target, aim_rotate_speed * dt);
        } else if (isChasing) {
            combat_ai::follow_path(*agent, body, dt);
        }
    }

    if (ai_start_handle_range_action) {
        // Stand and shoot until the action and the wait after it are over.
        isChasing = false;
        stop_move();
        enter_stopped();
        if (enable_attack) action_hand_off();
        return;
    }

    if (!isInChasingDistance) return;
    // The sight test comes last, so it is made only within shooting distance. A creep without a
    // field of view never starts an action and goes on chasing. The raised flag takes effect in
    // the next step, which stands and hands over to the attack.
    if (isInShootDistance && fieldofview && fieldofview->find_target()) {
        engine::log::info("find aa a");
        ai_start_handle_range_action = true;
    } else if (enable_chase) {
        // The blend tree trigger belongs to the change of state, not to each frame of the chase.
        if (currentState != State::Chasing) {
            currentState = State::Chasing;
            if (!is_in_blend_tree_stats) fire_blend_tree_trigger();
        }
        // This raises isChasing for the next frame's path following; the destination is renewed
        // every frame because the target moves.
        chase();
        isChasing = true;
        if (agent && agent->active_and_enabled() && target_Opponent)
            agent->set_destination(target_Opponent->transform().position());
    }
}

void Custom_Range_AI_Type_1::act_on_target() {
    // A fighter with both healths asks once: the first call marks the action under way.
    Custom_Range_AI_Attack_Type_1* attack = selfcustom_range_AI_Attack_Type_1.get();
    // is_on_action is up from the aim to the end of the wait, so repeated requests during one
    // action do not restart it.
    if (attack && !attack->is_on_action && !attack->waiting_next_action) attack->on_range_action();
}

void Custom_Range_AI_Type_1::action_hand_off() {
    // Triggers are reset before the hand-off, so that an aim trigger set by the attack afterwards
    // is not wiped.
    if (is_in_blend_tree_stats) reset_all_trigger();
    hand_off_to_attack();
}
