#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/combat/ai/chaser_brain.h"

namespace engine {
class Object;
}

// The variant chaser: several attack points, hyper armour that stays on once it is on (from the
// start when it is infinite), no recovery frame, and a rest after each counter attack during
// which it does not swing.
class Custom_Melee_AI_2 : public chaser::ChaserBrain {
public:
    Custom_Melee_AI_2() { enable_hyperarmor = true; }

    bool infinite_hyperarmor = false;
    std::vector<engine::Ref<engine::Object>> attackPoints;
    float attackCooldown_time = 5.0f;
    float attackCooldownTimer = 0.0f;
    bool isAttackCooldown = false;

    void awake() override;

private:
    void strike_targets() override;
    bool swing_step(float dt) override;
    void on_counter_attack_state(const engine::StateView& state) override;
};
