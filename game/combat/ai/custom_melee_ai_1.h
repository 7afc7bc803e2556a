#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"

namespace engine {
class Animator;
class NavAgent;
class Object;
}  // namespace engine

// The first-person game's melee chaser. A run of hits within a short time earns it hyper armour
// and a counter attack; the armour wears off into a recovery frame.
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

    void start() override;

    // Counts a hit toward the hyper armour; the fifth in a row answers with a counter attack.
    void takeHit();

private:
    engine::Routine hyperarmor_timer();
};
