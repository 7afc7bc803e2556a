#pragma once

#include <cstdint>
#include <string>

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class RigidBody;
}

// A pooled physical bullet with fixed damage. It acts on its first accepted contact and goes
// straight back to its pool.
class Pistol_Bullet : public engine::Script {
public:
    std::string normal_hit_impct_sound_pool_tag;
    std::string crit_hit_impct_sound_pool_tag;
    float crit_damage_bonus = 2.0f;
    int32_t damage = 10;
    // Units per second.
    float speed = 20.0f;
    engine::Ref<engine::RigidBody> rb;
    engine::Vec3 initialVelocity{0.0f};
    bool hasCollided = false;
    engine::LayerMask layerMask = engine::kAllLayers;
    engine::LayerMask enemy_layerMask = 0;
    std::string impact_sound_pool_tag;
    std::string impact_pool_tag;
    std::string damage_text_Prefab;
    float damage_text_scale = 0.35f;
    engine::Ref<engine::Object> bulletTrail;
    // A bullet that touches nothing it reacts to goes back after this long in flight, so the
    // pool does not run dry with bullets that flew off the level.
    float max_flight_time = 5.0f;

    void awake() override;
    void on_enable() override;
    void on_collision_enter(const engine::Collision& collision) override;

    void reset();
    void init_force();
    void SetBulletTrail(engine::Object& trail);
    void DetachBulletTrail();
    void HandleDiscardToPool();

private:
    engine::Routine flight_limit();
    void go_back();
    engine::RoutineHandle flight_;
};
