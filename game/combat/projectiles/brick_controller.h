#pragma once

#include <cstdint>
#include <string>

#include "engine/core/maths.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class RigidBody;
}

// The thrown brick ("Brick"): a ballistic body with its own gravity until it first touches
// anything; every strike on a target pays experience and lowers the target's 3D bar.
class BrickController : public engine::Script {
public:
    // Slower strikes on a target pay nothing.
    float lowVelocityThreshold = 0.1f;
    int32_t max_damage = 30;
    int32_t min_damage = 28;
    std::string damage_text_pro_Prefab;
    engine::Prefab impact_fx;
    float shootForce = 10.0f;
    engine::Vec3 initialVelocity{0.0f};
    float gravity = -9.81f;
    engine::LayerMask target_layer = 0;
    engine::Ref<engine::RigidBody> rb;
    std::string impact_sound_pool_tag;
    bool hasCollided = false;
    bool hashit_target = false;

    void start() override;
    void fixed_update() override;
    void on_collision_enter(const engine::Collision& collision) override;

    // Launches it along its forward direction.
    void initial_force();
};
