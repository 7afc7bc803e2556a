#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "engine/physics/physics_layers.h"
#include "game/combat/ai/chaser_strike.h"

namespace engine {
class Animator;
class Collider;
class NavAgent;
class Object;
}  // namespace engine

// The variant chaser: several attack points, hyper armour that stays on once it is on (from the
// start when it is infinite), no recovery frame, and a rest after each counter attack during
// which it does not swing.
class Custom_Melee_AI_2 : public engine::Script {
public:
    bool lockYAxis = true;
    float chase_distance = 10.0f;
    engine::Ref<engine::Object> target;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Animator> animator;
    bool enable_hyperarmor_recoveryframe = true;
    bool enable_hyperarmor = true;
    bool infinite_hyperarmor = false;
    bool hyperarmor = false;
    float hyperarmor_recovery_feame_duration = 2.0f;
    float combo_hit_taken_break_duration = 1.5f;
    float hyperarmor_active_duration = 2.0f;
    float current_Combo_Hits_Taken_count = 0.0f;
    float trigger_hyperarmor_count = 5.0f;
    float current_Combo_Hits_Taken_duration = 1.5f;
    float lastHitTime = 0.0f;
    engine::LayerMask targetLayer = 0;
    std::vector<engine::Ref<engine::Object>> attackPoints;
    float attack_point_check_Range = 1.25f;
    int32_t damageAmount = 30;
    chaser::StruckSet processedTargets;
    bool isAttack_point_detect_Enabled = false;
    bool is_in_attack_distance = false;
    float attack_distance = 0.0f;
    bool hasAttacked = false;
    bool is_attack_end = true;
    bool is_attacking = false;
    bool is_attack1 = false;
    bool is_attack2 = false;
    bool last_action_is_chase = false;
    bool enable_backward = false;
    float backward_duration = 3.0f;
    float backward_triggerChance_after_attack = 0.2f;
    bool backward = false;
    bool isHandlingBackward = false;
    bool stop_chase = false;
    bool is_in_stop_distance = false;
    bool wait_for_next_action = false;
    float wait_for_next_action_time = 3.0f;
    float distanceTotarget = 0.0f;
    // The test key Space swings.
    bool enable_debugg = false;
    float rotate_speed = 250.0f;
    float start_accleration = 8.0f;
    float stop_accleration = 6.0f;
    float stoppingBuffer = 0.5f;
    float stateChangeDelay = 1.0f;
    float lastStateChangeTime = 0.0f;
    float attackCooldown_time = 5.0f;
    float attackCooldownTimer = 0.0f;
    bool isAttackCooldown = false;

    void awake() override;
    void start() override;
    void update() override;

    // Animation events of the swing clips.
    void EnableAttack();
    void DisableAttack();
    void takeHit();
    void attack1();
    void stop_attack1();
    void stop_attack2();

private:
    engine::Routine back_off();
    void mirror_animator();
    void decide_swing();

    std::vector<engine::Collider*> overlap_scratch_;
};
