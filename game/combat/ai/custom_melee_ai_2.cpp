#include "game/combat/ai/custom_melee_ai_2.h"

#include "engine/anim/animator.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/nav/nav_agent.h"

void Custom_Melee_AI_2::awake() {
    if (enable_hyperarmor && infinite_hyperarmor) hyperarmor = true;
    expose("EnableAttack", [this] { EnableAttack(); });
    expose("DisableAttack", [this] { DisableAttack(); });
}

void Custom_Melee_AI_2::start() {
    lastStateChangeTime = static_cast<float>(runtime().time());
    if (agent) attack_distance = agent->stopping_distance() + stoppingBuffer;
    if (!animator) animator = get<engine::Animator>();
}

void Custom_Melee_AI_2::EnableAttack() { isAttack_point_detect_Enabled = true; }

void Custom_Melee_AI_2::DisableAttack() {
    isAttack_point_detect_Enabled = false;
    processedTargets.clear();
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

void Custom_Melee_AI_2::attack1() {
    if (animator && !animator->get_bool("ATTACK1")) animator->set_bool("ATTACK1", true);
}

void Custom_Melee_AI_2::stop_attack1() {
    if (animator && animator->get_bool("ATTACK1")) animator->set_bool("ATTACK1", false);
}

void Custom_Melee_AI_2::stop_attack2() {
    if (animator && animator->get_bool("ATTACK2")) animator->set_bool("ATTACK2", false);
}

engine::Routine Custom_Melee_AI_2::back_off() {
    isHandlingBackward = true;
    chaser::set_flag(animator.get(), "BACKWARD", true);
    co_await engine::wait_seconds(backward_duration);
    chaser::set_flag(animator.get(), "BACKWARD", false);
    backward = false;
    isHandlingBackward = false;
}

void Custom_Melee_AI_2::mirror_animator() {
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
        is_attack_end = false;
        // The rest counts from the last frame the finished counter attack is still showing.
        if (state.normalized_time() >= 1.0f) {
            isAttackCooldown = true;
            attackCooldownTimer = attackCooldown_time;
        }
    } else {
        is_attacking = false;
        is_attack2 = false;
        if (!is_attack_end) {
            hasAttacked = false;
            is_attack_end = true;
        }
    }
}

void Custom_Melee_AI_2::decide_swing() {
    if (!is_in_attack_distance || backward) {
        if (!is_in_stop_distance && !backward) stop_attack1();
        hasAttacked = false;
    } else if (!hasAttacked) {
        attack1();
        hasAttacked = true;
        const float roll = runtime().random().value();
        if (enable_backward && roll < backward_triggerChance_after_attack) {
            stop_attack1();
            stop_attack2();
            backward = true;
        }
    }
}

void Custom_Melee_AI_2::update() {
    engine::NavAgent* walker = agent.get();
    engine::Object* chased = target.get();
    if (!walker || !chased) return;
    const float now = static_cast<float>(runtime().time());
    const float dt = runtime().delta_time();

    const engine::Vec3 goal = chased->transform().position();
    distanceTotarget = engine::maths::distance(walker->transform().position(), goal);
    if (distanceTotarget < chase_distance) walker->set_destination(goal);

    if (enable_debugg && engine::InputState::of(runtime()).pressed(engine::Key::Space)) attack1();
    if (enable_hyperarmor && now - lastHitTime > combo_hit_taken_break_duration)
        current_Combo_Hits_Taken_count = 0.0f;
    if (isAttack_point_detect_Enabled)
        for (const engine::Ref<engine::Object>& point : attackPoints)
            if (point)
                chaser::strike_around(runtime(), point->transform().position(), attack_point_check_Range,
                                      targetLayer, damageAmount, processedTargets, overlap_scratch_);

    is_in_stop_distance = distanceTotarget <= walker->stopping_distance();
    mirror_animator();
    if (isAttackCooldown) {
        attackCooldownTimer -= dt;
        if (attackCooldownTimer <= 0.0f) isAttackCooldown = false;
        stop_attack1();
        stop_attack2();
    }
    is_in_attack_distance = attack_distance >= distanceTotarget;
    if (!is_in_attack_distance) stop_chase = false;
    if (!isAttackCooldown) decide_swing();

    if (backward && !isHandlingBackward) start_routine(back_off());

    chaser::walk(*walker, animator.get(), transform(),
                 {stop_chase, lastStateChangeTime, distanceTotarget, stoppingBuffer, stateChangeDelay,
                  start_accleration, stop_accleration, rotate_speed},
                 now, dt);
}
