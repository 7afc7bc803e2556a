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
class StateView;
}  // namespace engine

namespace chaser {

// What the two first-person melee chasers have in common: the fields, the hit window, the swing
// and the counter-attack request, backing off, and the frame that follows the player. Each
// chaser decides on its own how its hyper armour ends and when it may swing.
class ChaserBrain : public engine::Script {
public:
    bool lockYAxis = true;
    float chase_distance = 10.0f;
    engine::Ref<engine::Object> target;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Animator> animator;
    bool enable_hyperarmor_recoveryframe = true;
    bool enable_hyperarmor = false;
    bool hyperarmor = false;
    float hyperarmor_recovery_feame_duration = 2.0f;
    float combo_hit_taken_break_duration = 1.5f;
    float hyperarmor_active_duration = 2.0f;
    float current_Combo_Hits_Taken_count = 0.0f;
    float trigger_hyperarmor_count = 5.0f;
    float current_Combo_Hits_Taken_duration = 1.5f;
    float lastHitTime = 0.0f;
    engine::LayerMask targetLayer = 0;
    float attack_point_check_Range = 1.25f;
    int32_t damageAmount = 30;
    StruckSet processedTargets;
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

protected:
    // Strikes around every attack point while the hit window is open.
    virtual void strike_targets() = 0;
    // The chaser's own swing rules for this frame; false when it stands still for the rest of it.
    virtual bool swing_step(float dt) = 0;
    // The hyper armour has just come on.
    virtual void on_hyperarmor() {}
    // The animator shows the counter attack.
    virtual void on_counter_attack_state(const engine::StateView& /*state*/) {}

    void strike_from(const engine::Object& point);
    // Swings once on coming within reach, and after a swing may back off; `logged` writes the
    // decision and the roll to the log.
    void swing_in_reach(bool logged);

private:
    engine::Routine back_off();
    void mirror_animator();

    std::vector<engine::Collider*> overlap_scratch_;
};

}  // namespace chaser
