#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Animator;
class NavAgent;
class Object;
}  // namespace engine

// The variant chaser: once its hyper armour is on it stays on.
class Custom_Melee_AI_2 : public engine::Script {
public:
    float chase_distance = 10.0f;
    engine::Ref<engine::Object> target;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Animator> animator;
    bool enable_hyperarmor = true;
    bool infinite_hyperarmor = false;
    bool hyperarmor = false;
    float current_Combo_Hits_Taken_count = 0.0f;
    float trigger_hyperarmor_count = 5.0f;
    float lastHitTime = 0.0f;

    void awake() override;
    void start() override;

    void takeHit();
};
