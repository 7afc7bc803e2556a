#include "game/combat/ai/ai_health_creep.h"

#include <limits>

#include "engine/anim/animator.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_range_ai_type_1.h"
#include "game/core/game_manager.h"

void AI_Health_Creep::init_ai_health() {
    custom_Range_AI_Type_1 = get<Custom_Range_AI_Type_1>();
    custom_Combo_AI_IO_Type_1 = get<Custom_Combo_AI_Type_1>();
    isDead = false;
    currentHealth = maxHealth;
}

void AI_Health_Creep::applyDamage(float damage) {
    if (isDead) return;
    if (custom_Combo_AI_IO_Type_1) {
        currentHealth -= damage;
        if (currentHealth <= 0.0f) Die();
    }
    // A creep with both brains takes the hit once and dies once.
    if (custom_Range_AI_Type_1 && !isDead) {
        Custom_Range_AI_Type_1& brain = *custom_Range_AI_Type_1;
        if (!brain.is_dead && brain.enable_ai_when_get_hit) {
            brain.on_off = true;
            brain.chase_distance = std::numeric_limits<float>::infinity();
        }
        if (!custom_Combo_AI_IO_Type_1) {
            currentHealth -= damage;
            if (currentHealth <= 0.0f) Die();
        }
    }
}

void AI_Health_Creep::Die() {
    isDead = true;
    // Only the shooter's creeps stand down; elsewhere a dead creep just stops taking damage.
    if (!GameManager::HasReference() || !GameManager::Instance().checkGameType(GameType::Prendak_3D_Shooting_Gun))
        return;
    if (custom_Combo_AI_IO_Type_1) {
        custom_Combo_AI_IO_Type_1->on_off = false;
        custom_Combo_AI_IO_Type_1->set_enabled(false);
        custom_Combo_AI_IO_Type_1->is_dead = true;
    }
    if (custom_Range_AI_Type_1) {
        custom_Range_AI_Type_1->on_off = false;
        custom_Range_AI_Type_1->set_enabled(false);
        custom_Range_AI_Type_1->is_dead = true;
    }
    if (animator) animator->set_enabled(false);
}
