#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Object;
class ParticleSystem;
}  // namespace engine
class AI_Health;
class AI_Health_Creep;

// A 3D bar over a fighter or creep: a bar scaled along x and a particle burst sized by each hit.
// It ends with its root destroyed and is never revived.
class Health_Bar_3D_Space_Manager : public engine::Script {
public:
    engine::Ref<AI_Health> aI_Health;
    engine::Ref<AI_Health_Creep> aI_Health_Creeps;
    float original_health = 100.0f;
    float health = 100.0f;
    // The test key's damage.
    float damage = 10.0f;
    bool isdead = false;
    // The whole bar, and the part scaled along x.
    engine::Ref<engine::Object> health_bar_root;
    engine::Ref<engine::Object> health_bar_changer;
    engine::Ref<engine::ParticleSystem> health_lose;

    void update() override;

    void init_3d_health_bar();
    // Takes the damage rounded half to even; the burst is sized by the raw damage.
    void takeDamage(float damageAmount);
};
