#pragma once

#include <cstdint>
#include <string>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class RigidBody;
}

// The thrown spear ("Spear"): a ballistic body with its own gravity that turns along its
// flight and sticks where it meets the ground, showing the experience it is worth.
class ArrowController : public engine::Script {
public:
    std::string impact_sound_pool_tag;
    // The damage-number style of its experience text.
    std::string damage_text_pro_Prefab;
    int32_t max_damage = 30;
    int32_t min_damage = 28;
    float shootForce = 10.0f;
    engine::Vec3 initialVelocity{0.0f};
    float gravity = -9.81f;
    engine::LayerMask groundLayer = 0;
    engine::Ref<engine::RigidBody> rb;
    bool hasCollided = false;

    void start() override;
    void fixed_update() override;
    void on_collision_enter(const engine::Collision& collision) override;

    // Launches it along its forward direction.
    void initial_force();
};
