#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "engine/core/signal.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine
class AI_Health;
class AI_Health_Creep;
class Custom_Range_AI_Attack_Type_1;
class FieldOfView;
class Info_TAG;
class Patrol;

// The brain of a shooting creep: the melee brain's target search, aggro and locomotion, but it
// stands once the player is within shooting distance and in sight, and hands each range action
// (aim, burst, wait) to the attack beside it.
class Custom_Range_AI_Type_1 : public engine::Script {
public:
    // A candidate target and how far it was when it was listed.
    struct DistanceInfo {
        engine::Ref<engine::Object> transform;
        float distance = 0.0f;
    };
    enum class State : int32_t { None = 0, Stopped = 1, Chasing = 2 };

    // Lets the test keys S and E stop and resume the brain.
    bool enable_debugg_model = false;
    engine::Ref<Patrol> patrol;
    bool lastFoundTargetState = false;
    // The view cone whose sightings wake the brain and allow a shot.
    engine::Ref<FieldOfView> fieldofview;
    bool enable_when_detector_found_target = true;
    bool lockOntoTarget = false;
    bool enable_chase = true;
    bool enable_attack = true;
    bool enable_ai_when_get_hit = true;
    engine::Ref<Custom_Range_AI_Attack_Type_1> selfcustom_range_AI_Attack_Type_1;
    float vaild_shooting_distance = 20.0f;
    float aim_time = 2.0f;
    // Degrees per second while a range action faces the target along a path.
    float aim_rotate_speed = 50.0f;
    // The per-frame step runs only while this is set.
    bool on_off = false;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Animator> animator;
    float chase_distance = 50.0f;
    float original_chase_distance = 0.0f;
    bool lockYAxis = true;
    std::vector<DistanceInfo> foundTarget;
    engine::Ref<AI_Health> self_aI_Health;
    engine::Ref<AI_Health_Creep> self_aI_Health_creeps;
    engine::Ref<Info_TAG> self_aI_TAG;
    engine::Ref<engine::Object> target_Opponent;
    // Dead targets, never picked while they stay dead; each one is listed once.
    std::vector<engine::Ref<engine::Object>> ignoreList;
    // Degrees per second, and easing rates of "SPEED".
    float rotate_speed = 250.0f;
    float chase_accleration = 8.0f;
    float stop_accleration = 8.0f;
    float lastActionTime = 0.0f;
    float stop_distanceBuffer = 1.0f;
    bool no_opponent = true;
    std::string switch_to_blendtree_animation_trigger = "SWITCH_TO_BLEND_TREE";
    // The locomotion state's tag and name.
    std::string blendtree_animation_tag = "BLEND_TREE";
    engine::Ref<engine::Object> lockedTarget;
    engine::Ref<engine::Object> lastOpponent;
    bool isChasing = false;
    bool isInShootDistance = false;
    bool isInChasingDistance = false;
    float distanceToTarget = std::numeric_limits<float>::max();
    bool is_stop_move = false;
    bool is_dead = false;
    bool is_look_at = false;
    bool wasblend_delay_Enabled = false;
    float blend_timer = 0.0f;
    bool is_in_blend_tree_stats = false;
    bool is_in_attack_stats = false;
    // A range action is under way: the brain stands and faces its target until it ends.
    bool ai_start_handle_range_action = false;
    State currentState = State::None;
    engine::RoutineHandle stopMoveCoroutine;

    void awake() override;
    void start() override;
    void update() override;

    void OnTargetChanged();
    // A hit wakes the brain and lets it chase from any distance.
    void on_get_hit();
    // Pool reuse: back to a brain that has seen nothing and is alive; on_off stays.
    void reset();
    // Brings a Player-role fighter back and lets every melee brain target it again.
    void revive();
    void stop_ai();
    void enable_ai();
    void chase();
    void stop_move();
    void reset_all_trigger();
    void FindOpponent();

private:
    void step();
    void action_hand_off();
    void enter_stopped();
    void fire_blend_tree_trigger();
    bool target_dead(const engine::Object& target) const;
    bool ignored(const engine::Object& target) const;
    void forget_revived();
    const std::string& attack_tag() const;
    engine::Routine decelerate();

    engine::Connection target_status_;
};
