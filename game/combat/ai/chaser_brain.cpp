/*
 * Drives a chaser through each frame: follow the target, strike, step back, walk. update measures
 * the distance, sets the agent's goal, copies the animator's state into the flags and then asks
 * swing_step whether the frame goes on to backing off and walking. Attacks are requested through
 * the animator's ATTACK1 and ATTACK2 bools, while the is_attack flags follow the state that is
 * really playing. takeHit counts blows from outside and, at the trigger count, swaps the swing for
 * the counter attack.
 */
#include "game/combat/ai/chaser_brain.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/input/input_state.h"
#include "engine/nav/nav_agent.h"

namespace chaser {

void ChaserBrain::awake() {
    expose("EnableAttack", [this] { EnableAttack(); });
    expose("DisableAttack", [this] { DisableAttack(); });
}

void ChaserBrain::start() {
    lastStateChangeTime = static_cast<float>(runtime().time());
    // Worked out once from the agent: a stopping distance of 2 and a buffer of 0.5 give a reach of
    // 2.5. Later changes to either value do not carry over.
    if (agent) attack_distance = agent->stopping_distance() + stoppingBuffer;
    if (!animator) animator = get<engine::Animator>();
}

void ChaserBrain::EnableAttack() { isAttack_point_detect_Enabled = true; }

void ChaserBrain::DisableAttack() {
    isAttack_point_detect_Enabled = false;
    // The list lasts from one enable to the next disable, so each window of blows starts with it
    // empty.
    processedTargets.clear();
}

void ChaserBrain::takeHit() {
    if (hyperarmor) return;
    current_Combo_Hits_Taken_count += 1.0f;
    lastHitTime = static_cast<float>(runtime().time());
    // The count grows by one and is compared for equality, so the trigger must be a whole number:
    // with 3, the third hit starts hyperarmor. Hits during hyperarmor are not counted.
    if (current_Combo_Hits_Taken_count != trigger_hyperarmor_count) return;
    hyperarmor = true;
    current_Combo_Hits_Taken_count = 0.0f;
    if (animator) {
        animator->set_bool("ATTACK1", false);
        animator->set_bool("ATTACK2", true);
    }
    on_hyperarmor();
}

void ChaserBrain::attack1() {
    if (animator && !animator->get_bool("ATTACK1")) animator->set_bool("ATTACK1", true);
}

void ChaserBrain::stop_attack1() {
    if (animator && animator->get_bool("ATTACK1")) animator->set_bool("ATTACK1", false);
}

void ChaserBrain::stop_attack2() {
    if (animator && animator->get_bool("ATTACK2")) animator->set_bool("ATTACK2", false);
}

// Spans several frames. isHandlingBackward keeps update from starting a second routine while
// backward is still set, and both are cleared together at the end. The animator is fetched again
// after the wait because it may be gone by then.
engine::Routine ChaserBrain::back_off() {
    isHandlingBackward = true;
    set_flag(animator.get(), "BACKWARD", true);
    co_await engine::wait_seconds(backward_duration);
    set_flag(animator.get(), "BACKWARD", false);
    backward = false;
    isHandlingBackward = false;
}

void ChaserBrain::mirror_animator() {
    if (!animator) return;
    const engine::StateView state = animator->current_state(0);
    if (state.is_name("ATTACK1")) {
        is_attacking = true;
        is_attack1 = true;
        is_attack2 = false;
    } else if (state.is_name("ATTACK2")) {
        is_attacking = true;
        is_attack2 = true;
        is_attack1 = false;
        // Stays false until a frame in neither attack state, so the re-arming below runs once per
        // counter attack.
        is_attack_end = false;
        on_counter_attack_state(state);
    } else {
        is_attacking = false;
        is_attack2 = false;
        // A finished counter attack re-arms the swing.
        if (!is_attack_end) {
            hasAttacked = false;
            is_attack_end = true;
        }
    }
}

void ChaserBrain::strike_from(const engine::Object& point) {
    strike_around(runtime(), point.transform().position(), attack_point_check_Range, targetLayer,
                  damageAmount, processedTargets, overlap_scratch_);
}

void ChaserBrain::swing_in_reach(bool logged) {
    if (!is_in_attack_distance || backward) {
        if (!is_in_stop_distance && !backward) stop_attack1();
        // Leaving reach or backing off re-arms the swing; while the chaser stays in reach,
        // hasAttacked holds it to one request.
        hasAttacked = false;
    } else if (!hasAttacked) {
        if (logged) engine::log::info(std::string("hasAttacked: ") + (hasAttacked ? "True" : "False"));
        attack1();
        hasAttacked = true;
        const float roll = runtime().random().value();
        if (logged) engine::log::info("Backward roll: " + engine::text::float_text(roll));
        // With a chance of 0.3, a roll of 0.2 turns the swing into a retreat. Both attack requests
        // are withdrawn, and update starts back_off once it sees backward set.
        if (enable_backward && roll < backward_triggerChance_after_attack) {
            stop_attack1();
            stop_attack2();
            backward = true;
        }
    }
}

void ChaserBrain::update() {
    engine::NavAgent* walker = agent.get();
    engine::Object* chased = target.get();
    // Nothing to chase with or after: the chaser stands where it is.
    if (!walker || !chased) return;
    const float now = static_cast<float>(runtime().time());
    const float dt = runtime().delta_time();

    const engine::Vec3 goal = chased->transform().position();
    distanceTotarget = engine::maths::distance(walker->transform().position(), goal);
    // Out of chase range the agent is not stopped; it keeps the last destination it was given.
    if (distanceTotarget < chase_distance) walker->set_destination(goal);

    if (enable_debugg && engine::InputState::of(runtime()).pressed(engine::Key::Space)) attack1();
    // Only hits in quick succession add up: with a break of 2 seconds, a hit 2.5 seconds after the
    // previous one counts as the first again.
    if (enable_hyperarmor && now - lastHitTime > combo_hit_taken_break_duration)
        current_Combo_Hits_Taken_count = 0.0f;
    if (isAttack_point_detect_Enabled) strike_targets();

    is_in_stop_distance = distanceTotarget <= walker->stopping_distance();
    mirror_animator();
    // Reach is taken before the chaser's own rules, which end the swings without reading it.
    is_in_attack_distance = attack_distance >= distanceTotarget;
    if (!is_in_attack_distance) stop_chase = false;
    // A false from swing_step ends the frame here, so neither the retreat nor the walk runs.
    if (!swing_step(dt)) return;

    if (backward && !isHandlingBackward) start_routine(back_off());

    walk(*walker, animator.get(), transform(),
         {stop_chase, lastStateChangeTime, distanceTotarget, stoppingBuffer, stateChangeDelay,
          start_accleration, stop_accleration, rotate_speed},
         now, dt);
}

}  // namespace chaser
