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
class Runtime;
}  // namespace engine
class AI_Health;
class AI_Health_Creep;
class Custom_Combo_AI_Attack_Type_1;
class FieldOfView;
class Info_TAG;
class Patrol;

namespace combat_ai {

// What the melee and the ranged faction brains have in common: the fields, the target search
// with its ignore list, aggro, the locomotion float "SPEED", the blend-tree triggers, revive and
// the debug stop. Each brain adds its own fields and decides in its own step what to do with
// the target once it is in range.
class FactionBrain : public engine::Script {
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
    // The view cone whose sightings wake the brain.
    engine::Ref<FieldOfView> fieldofview;
    bool enable_when_detector_found_target = false;
    bool lockOntoTarget = false;
    bool enable_chase = true;
    bool enable_attack = true;
    bool enable_ai_when_get_hit = true;
    // The per-frame step runs only while this is set.
    bool on_off = false;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Animator> animator;
    float chase_distance = 50.0f;
    float original_chase_distance = 0.0f;
    // Faces a target without a path by turning about the vertical axis only.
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
    bool isInChasingDistance = false;
    float distanceToTarget = std::numeric_limits<float>::max();
    bool is_stop_move = false;
    bool is_dead = false;
    bool is_look_at = false;
    float blend_timer = 0.0f;
    bool is_in_blend_tree_stats = false;
    bool is_in_attack_stats = false;
    State currentState = State::None;
    engine::RoutineHandle stopMoveCoroutine;

    void awake() override;
    void start() override;
    void update() override;

    void OnTargetChanged();
    // A hit wakes the brain and lets it chase from any distance.
    void on_get_hit();
    // Pool reuse: back to a brain that has seen nothing; on_off, the state and its timer stay.
    virtual void reset();
    // Brings a Player-role fighter back and lets every melee brain target it again.
    void revive();
    void stop_ai();
    void enable_ai();
    void chase();
    void stop_move();
    virtual void reset_all_trigger();
    void FindOpponent();

protected:
    virtual void step() = 0;
    // The tag of the attack component's animator states, and the trigger its stop resets.
    virtual const std::string& attack_tag() const = 0;
    virtual const std::string& attack_trigger() const = 0;
    // The attack component beside the brain: let go of the fight, start over, act on the target.
    virtual void stop_attack_component() = 0;
    virtual void reset_attack_component() = 0;
    virtual void act_on_target() = 0;
    // The melee attack a revive puts back.
    virtual Custom_Combo_AI_Attack_Type_1* revive_attack() = 0;
    // A line logged as the brain starts to slow down for a stop, if any.
    virtual const char* stop_log_line() const { return nullptr; }

    // The first part of every step: where the animator stands, the target (with or without
    // lock-on) and the distance to it, or letting go of the fight without one.
    void track_target();
    // Without a target the brain halts its agent and its attack; true when it did.
    bool stand_down_without_target();
    // Asks the attack to act while the brain's healths are alive; a dead health marks the brain
    // dead instead. A fighter with both healths asks once for each.
    void hand_off_to_attack();
    void enter_stopped();
    void fire_blend_tree_trigger();

private:
    bool target_dead(const engine::Object& target) const;
    void forget_revived();
    engine::Routine decelerate();

    engine::Connection target_status_;
};

// Whether `target` is one of `list`.
bool listed(const std::vector<engine::Ref<engine::Object>>& list, const engine::Object& target);

// The ragdoll of a revived fighter gets up; a fighter without one is reported.
void get_up(engine::Script& fighter);

// A revived player may be targeted again: every melee brain forgets the dead it ignored.
void forget_all_ignored(engine::Runtime& runtime);

}  // namespace combat_ai
