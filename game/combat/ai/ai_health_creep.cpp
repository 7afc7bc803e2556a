#include "game/combat/ai/ai_health_creep.h"

#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "game/combat/ai/creep_loot.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_range_ai_attack_type_1.h"
#include "game/combat/ai/custom_range_ai_type_1.h"
#include "game/combat/ai/field_of_view.h"
#include "game/combat/ai/game_type_check.h"
#include "game/combat/ai/health_bar_world_space_manager.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/patrol.h"
#include "game/combat/ai/ragdoll_manager.h"
#include "game/core/flow_ports.h"
#include "game/core/pool/return_to_pooler_after_time.h"
#include "game/core/util/delayed_destroyer.h"

using combat_ai::game_is;

namespace {
constexpr float kCreepExplosionForce = 500.0f;
constexpr float kExplosionRadius = 5.0f;
}  // namespace

void AI_Health_Creep::init_ai_health() {
    custom_Range_AI_Type_1 = get<Custom_Range_AI_Type_1>();
    custom_Combo_AI_IO_Type_1 = get<Custom_Combo_AI_Type_1>();
    loot_Manager = get<CreepLoot>();
    isDead = false;
    ai_tag = get<Info_TAG>();
    currentHealth = maxHealth;
    for (GameType type : {GameType::Velmora_Quillet, GameType::Prendak_3D_Shooting_Gun}) {
        if (!game_is(type)) continue;
        if (auto* bar = object().get_in_children<Health_Bar_World_Space_Manager>()) bar->init();
    }
}

void AI_Health_Creep::applyDamage(float damage) {
    if (isDead) return;
    if (custom_Range_AI_Type_1) {
        Custom_Range_AI_Type_1& brain = *custom_Range_AI_Type_1;
        // Being hit alerts the ranged brain: with an infinite chase distance no target is too far
        // away. This comes before the health drops, so a killing hit switches the brain on and, in
        // the shooter, Die switches it off again.
        if (!brain.is_dead && brain.enable_ai_when_get_hit) {
            brain.on_off = true;
            brain.chase_distance = std::numeric_limits<float>::infinity();
        }
    }
    // Either brain makes the creep damageable; a creep with both still loses the hit once.
    if (!custom_Combo_AI_IO_Type_1 && !custom_Range_AI_Type_1) return;
    // Taken as it comes: a hit of 12.6 on 100 health leaves 87.4.
    currentHealth -= damage;
    if (currentHealth <= 0.0f) Die();
}

void AI_Health_Creep::Die() {
    if (isDead) return;
    isDead = true;
    // Only the shooter's creeps stand down; elsewhere a dead creep just stops taking damage.
    if (!game_is(GameType::Prendak_3D_Shooting_Gun)) return;
    if (auto* patrol = get<Patrol>()) patrol->patrol_on_off = false;
    if (custom_Combo_AI_IO_Type_1) {
        custom_Combo_AI_IO_Type_1->on_off = false;
        custom_Combo_AI_IO_Type_1->set_enabled(false);
        custom_Combo_AI_IO_Type_1->is_dead = true;
    }
    if (custom_Range_AI_Type_1) {
        custom_Range_AI_Type_1->on_off = false;
        custom_Range_AI_Type_1->set_enabled(false);
        custom_Range_AI_Type_1->is_dead = true;
        if (auto* attack = get<Custom_Range_AI_Attack_Type_1>()) attack->firesCoroutine.stop();
    }
    if (auto* view = object().get_in_children<FieldOfView>()) view->set_enabled(false);
    if (animator) animator->set_enabled(false);
    if (auto* agent = get<engine::NavAgent>()) agent->set_enabled(false);
    if (auto* ragdoll = get<RagdollManager>()) {
        ragdoll->ActivateRagdoll();
    } else {
        engine::log::warning(object().name() + " has no RagdollManager to fall with.");
    }
    if (!ai_tag) ai_tag = get<Info_TAG>();
    if (ai_tag && ai_tag->roletype == Info_TAG::role::Enemy) {
        if (loot_Manager) loot_Manager->on_loot();
        if (auto* back = get<Return_to_pooler_after_time>()) back->start_delay_remove();
    }
    if (auto* level = LevelInGamePort::find_or_log(
            engine::LogLevel::Error,
            "No Level_Manager_In_Game to report the death of " + object().name() + " to."))
        level->OnEnemyDeath(object());
    if (auto* destroyer = get<DelayedDestroyer>()) destroyer->start_delay_Destroy();
}

void AI_Health_Creep::apply_explosion_force(RagdollManager& ragdoll) {
    const engine::Vec3 centre = transform().position();
    for (const auto& part : ragdoll.ragdollParts)
        if (part) part->add_explosion_force(kCreepExplosionForce, centre, kExplosionRadius);
}
