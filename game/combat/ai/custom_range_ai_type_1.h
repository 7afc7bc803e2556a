#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

// The ranged brain of shooting creeps. Here so far: what its health, patrol and the gun reach
// into: the switch, aggro, chase range and the "SPEED" easing shared with the melee brain.
class Custom_Range_AI_Type_1 : public engine::Script {
public:
    bool enable_ai_when_get_hit = true;
    bool on_off = false;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Animator> animator;
    float chase_distance = 50.0f;
    float original_chase_distance = 0.0f;
    float chase_accleration = 8.0f;
    float stop_accleration = 8.0f;
    bool isChasing = false;
    bool isInChasingDistance = false;
    bool is_stop_move = false;
    bool is_dead = false;

    void start() override;

    // Pool reuse: back to a brain that has seen nothing and is alive; on_off stays.
    void reset();
    // A hit wakes the brain and lets it chase from any distance.
    void on_get_hit();
    void chase();
    void stop_move();
};
