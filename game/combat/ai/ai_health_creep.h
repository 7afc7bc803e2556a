#pragma once

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Animator;
}
class Custom_Combo_AI_Type_1;
class Custom_Range_AI_Type_1;
class Info_TAG;
class CreepLoot;
class RagdollManager;

// The health of a pooled enemy creep. Damage counts only while one of its brains is cached:
// a creep without a brain is scenery and takes no damage. Only the shooter acts on its death:
// the creep stands down, falls, pays its loot and goes back to the pool.
class AI_Health_Creep : public engine::Script {
public:
    engine::Ref<Custom_Combo_AI_Type_1> custom_Combo_AI_IO_Type_1;
    engine::Ref<Custom_Range_AI_Type_1> custom_Range_AI_Type_1;
    float maxHealth = 100.0f;
    float currentHealth = 0.0f;
    bool isDead = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<Info_TAG> ai_tag;
    engine::Ref<CreepLoot> loot_Manager;
    // Where damage, coin and experience numbers appear.
    engine::Ref<engine::Object> float_text_point;

    // Whole again: on creation and on every reuse from the pool.
    void init_ai_health();
    // Unrounded. A creep carrying both brains takes each hit once and dies once.
    void applyDamage(float damage);
    void Die();
    void apply_explosion_force(RagdollManager& ragdoll);
};
