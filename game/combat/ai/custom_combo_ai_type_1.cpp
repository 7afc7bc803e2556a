/*
 * Decides each step whether the brain fights, chases or waits, and links the shared faction brain
 * to the attack component on the same object. A step refreshes the target, works out reach and
 * chase range, follows any path, turns to the target and then takes one of three branches. The
 * reach flag is set before the hand-off because update_attack reads it and starts nothing without
 * it. The component is optional: without it the names fall back to a default and the forwarding
 * calls do nothing.
 */
#include "game/combat/ai/custom_combo_ai_type_1.h"

#include "engine/anim/animator.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "game/combat/ai/brain_motion.h"
#include "game/combat/ai/custom_combo_ai_attack_type_1.h"

namespace {

// Lives as long as the program because the two getters return references; a local string would
// leave them dangling.
const std::string kDefaultAttackName = "ATTACK";

}  // namespace

void Custom_Combo_AI_Type_1::awake() {
    FactionBrain::awake();
    selfcustom_Combo_AI_Attack_IO_Type_1 = get<Custom_Combo_AI_Attack_Type_1>();
}

const std::string& Custom_Combo_AI_Type_1::attack_tag() const {
    return selfcustom_Combo_AI_Attack_IO_Type_1 ? selfcustom_Combo_AI_Attack_IO_Type_1->attack_stats_tag
                                                : kDefaultAttackName;
}

const std::string& Custom_Combo_AI_Type_1::attack_trigger() const {
    return selfcustom_Combo_AI_Attack_IO_Type_1 ? selfcustom_Combo_AI_Attack_IO_Type_1->attack_trigger_name
                                                : kDefaultAttackName;
}

void Custom_Combo_AI_Type_1::stop_attack_component() {
    if (selfcustom_Combo_AI_Attack_IO_Type_1) selfcustom_Combo_AI_Attack_IO_Type_1->stop_attack();
}

void Custom_Combo_AI_Type_1::reset_attack_component() {
    if (selfcustom_Combo_AI_Attack_IO_Type_1) selfcustom_Combo_AI_Attack_IO_Type_1->reset();
}

void Custom_Combo_AI_Type_1::act_on_target() {
    if (selfcustom_Combo_AI_Attack_IO_Type_1) selfcustom_Combo_AI_Attack_IO_Type_1->update_attack();
}

Custom_Combo_AI_Attack_Type_1* Custom_Combo_AI_Type_1::revive_attack() {
    return selfcustom_Combo_AI_Attack_IO_Type_1.get();
}

void Custom_Combo_AI_Type_1::reset_all_trigger() {
    if (!animator) return;
    animator->reset_trigger(attack_trigger());
    animator->reset_trigger(switch_to_blendtree_animation_trigger);
}

void Custom_Combo_AI_Type_1::reset() {
    FactionBrain::reset();
    // Clearing wasEnabled lets the next target in range restart lastActionTime.
    isInStopDistance = wasEnabled = false;
}

void Custom_Combo_AI_Type_1::step() {
    const float dt = runtime().delta_time();
    engine::Transform& body = transform();

    track_target();

    // Reach and chase range.
    isInStopDistance = distanceToTarget <= stop_distance + stop_distanceBuffer;
    if (distanceToTarget <= chase_distance) {
        is_look_at = true;
        isInChasingDistance = true;
    } else {
        is_look_at = false;
        isInChasingDistance = false;
        // A patrolling brain keeps moving here and in the waiting branch below, since losing the
        // chase range must not halt its patrol.
        if (!patrol) stop_move();
        if (is_in_attack_stats) fire_blend_tree_trigger();
    }

    // Follow the agent's corners while it has a path.
    if (agent && agent->has_path()) {
        combat_ai::follow_path(*agent, body, dt);
        // Overrides the range check above, so a brain on a path looks ahead even with its target
        // out of chase range.
        is_look_at = true;
    } else {
        stop_move();
    }

    if (stand_down_without_target()) return;

    // Face a target in range when there is no path to follow.
    if (target_Opponent && isInChasingDistance) {
        // Runs once, on the first step with a target in chase range, and not again until reset
        // clears the flag.
        if (!wasEnabled) {
            wasEnabled = true;
            lastActionTime = 0.0f;
        }
        if (!agent || !agent->has_path()) {
            engine::Vec3 to_target = target_Opponent->transform().position() - body.position();
            if (lockYAxis) to_target = combat_ai::flattened(to_target);
            combat_ai::turn_towards(body, to_target, rotate_speed * dt);
        }
    }

    // Reach is tested first, so a target that is both in reach and in chase range is fought, not
    // chased. Both standing branches add to blend_timer and the chase does not: with a blendDelay
    // of 1 and steps of 0.02 seconds, about 50 standing steps come before a chase may begin.
    if (isInStopDistance) {
        // In reach: stand and fight.
        enter_stopped();
        if (enable_attack) attack_hand_off();
        blend_timer += dt;
        isChasing = false;
        stop_move();
    } else if (enable_chase && isInChasingDistance && blend_timer >= blendDelay) {
        // Chase, once the brain has stood for blendDelay.
        // The hold timer only counts while stopped; it starts again at the next stop.
        if (currentState != State::Chasing) {
            currentState = State::Chasing;
            if (!is_in_blend_tree_stats) fire_blend_tree_trigger();
        }
        isChasing = true;
        chase();
        // The destination is set again on every chasing step, so the path keeps up with a moving
        // target.
        if (agent && agent->active_and_enabled() && target_Opponent)
            agent->set_destination(target_Opponent->transform().position());
    } else {
        // Wait.
        enter_stopped();
        blend_timer += dt;
        isChasing = false;
        if (!patrol) stop_move();
    }
}

void Custom_Combo_AI_Type_1::attack_hand_off() {
    if (is_in_blend_tree_stats && animator) {
        // Old triggers are dropped first; a pending switch to the blend tree could otherwise pull
        // the animator straight back out of the attack.
        reset_all_trigger();
        animator->set_trigger(attack_trigger());
    }
    hand_off_to_attack();
}
