#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class Animator;
class Object;
}  // namespace engine

// The first-person hands: their idle/walk/run blend follows the player's speed, smoothed, and
// the attack flag is raised and cleared by the attack button and the clip.
class Hands_Controller : public engine::Script {
public:
    engine::Ref<engine::Animator> hands_animator;
    float currentSpeed = 0.0f;
    // Per second.
    float smoothTime = 5.0f;
    engine::Ref<engine::Object> attackPoint;
    float attackRange = 0.5f;
    engine::LayerMask enemyLayers = 0;

    void awake() override;
    void update() override;

    void attack();
    void reset_attack();
};
