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

// The first-person game's melee chaser: follows the player on its agent, swings once each time
// it comes within reach, sometimes backs off after a swing, and answers a quick run of hits with
// hyper armour and a counter attack. The armour wears off into a recovery frame during which the
// chaser stands and does not swing. The swing's hit window is opened and closed by the clip.
class Custom_Melee_AI_1 : public engine::Script {
public:
    bool lockYAxis = true;
    float chase_distance = 10.0f;
    engine::Ref<engine::Object> target;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Animator> animator;
    bool enable_hyperarmor_recoveryframe = true;
    bool enable_hyperarmor = false;
    bool hyperarmor = false;
    bool hyperarmor_recovery_frame = false;
    float hyperarmor_recovery_feame_duration = 2.0f;
    float combo_hit_taken_break_duration = 1.5f;
    float hyperarmor_active_duration = 2.0f;
    float current_Combo_Hits_Taken_count = 0.0f;
    float trigger_hyperarmor_count = 5.0f;
    float current_Combo_Hits_Taken_duration = 1.5f;
    float lastHitTime = 0.0f;
    engine::LayerMask targetLayer = 0;
    engine::Ref<engine::Object> attackPoint;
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
    // Degrees per second.
    float rotate_speed = 250.0f;
    float start_accleration = 8.0f;
    float stop_accleration = 6.0f;
    float stoppingBuffer = 0.5f;
    float stateChangeDelay = 1.0f;
    float lastStateChangeTime = 0.0f;

    void awake() override;
    void start() override;
    void update() override;

    // Animation events of the swing clips.
    void EnableAttack();
    void DisableAttack();
    // Counts a hit toward the hyper armour; the fifth in a row answers with a counter attack.
    void takeHit();
    void attack1();
    void stop_attack1();
    void stop_attack2();

private:
    engine::Routine hyperarmor_timer();
    engine::Routine back_off();
    void mirror_animator();
    // False when the armour or its recovery holds the chaser still for the rest of the frame.
    bool decide_swing();

    std::vector<engine::Collider*> overlap_scratch_;
};
