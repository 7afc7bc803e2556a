#include "game/combat/ai/ai_health.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/rigid_body.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_melee_ai_1.h"
#include "game/combat/ai/custom_melee_ai_2.h"
#include "game/combat/ai/game_type_check.h"
#include "game/combat/ai/handle_revive.h"
#include "game/combat/ai/health_bar_3d_space_manager.h"
#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/knockback_effect.h"
#include "game/combat/ai/level_single_scene_port.h"
#include "game/combat/ai/pvp_2d_health_bar.h"
#include "game/combat/ai/ragdoll_manager.h"
#include "game/core/flow_ports.h"

using combat_ai::game_is;

namespace {

constexpr float kFighterExplosionForce = 1000.0f;
constexpr float kExplosionRadius = 5.0f;
constexpr double kReviveOfferDelay = 2.0;
constexpr double kUnusedReviveDelay = 10.0;

}  // namespace

void AI_Health::awake() {
    // Die passes these names to invoke as plain strings, so a rename has to be made in both
    // places.
    expose("delay", [this] { delay(); });
    // The one-scene fight game asks for a delayed revive that no fighter implements; the call
    // is kept so its moment shows in the log, and nothing gets up.
    expose("delay_revive",
           [this] { engine::log::info(object().name() + " has no delayed revive; it stays down."); });
}

void AI_Health::update() {
    const engine::InputState& input = engine::InputState::of(runtime());
    if (enable_kill_test_key && input.pressed(engine::Key::D)) takeDamage(currentHealth);
    if (input.pressed(engine::Key::V)) {
        // V drops the body without a death: currentHealth and isDead stay as they are, so
        // takeDamage still works on the fallen fighter.
        if (auto* ragdoll = get<RagdollManager>()) ragdoll->ActivateRagdoll();
        if (animator) animator->set_enabled(false);
    }
}

// Caches the first tag it finds in ai_tag. Returns null while the object has none, and then looks
// again on the next call.
const Info_TAG* AI_Health::tag() {
    if (!ai_tag) ai_tag = get<Info_TAG>();
    return ai_tag.get();
}

void AI_Health::init() {
    ai_tag = get<Info_TAG>();
    currentHealth = maxHealth;
    if (game_is(GameType::Velmora_Dustrel)) {
        // A lookup that finds nothing leaves the reference as it was, so one that was assigned
        // beforehand survives.
        if (auto* chaser = get<Custom_Melee_AI_1>()) custom_Melee_AI = chaser;
        if (auto* bar = get<Health_Bar_3D_Space_Manager>()) health_Bar_3D_Space_Manager = bar;
    }
    for (GameType type : {GameType::Harvoc_Fight, GameType::Velmora_Quillet}) {
        if (!game_is(type)) continue;
        isDead = false;
        // Only a fighter tagged Player binds the slider bar here; for other roles, or without a
        // tag, the loop just clears isDead.
        if (tag() && tag()->roletype == Info_TAG::role::Player) {
            if (!custom_Combo_AI_IO_)
                if (auto* brain = get<Custom_Combo_AI_Type_1>()) custom_Combo_AI_IO_ = brain;
            Blind_2d_ui_slider_health_bar();
            ai_tag = get<Info_TAG>();
        }
    }
}

// Being const, it cannot fill ai_tag through tag() and looks the tag up for this message alone.
// Without any tag the message names the Player role.
void AI_Health::log_missing_bar() const {
    const Info_TAG* own = ai_tag ? ai_tag.get() : get<Info_TAG>();
    const Info_TAG::role role = own ? own->roletype : Info_TAG::role::Player;
    engine::log::error("No matching health bar found for type: " + std::string(Info_TAG::role_name(role)));
}

void AI_Health::Blind_2d_ui_slider_health_bar() {
    if (!game_is(GameType::Harvoc_Fight) && !game_is(GameType::Velmora_Quillet)) return;
    // Replaces the earlier bar even when the search finds none, so afterwards the reference is
    // either a bar of the running scene or null.
    health_UI_Bar_2D_ui_Slider_Manager = runtime().find_first<Health_UI_Bar_2D_ui_Slider_Manager>();
    if (!health_UI_Bar_2D_ui_Slider_Manager) log_missing_bar();
}

// Takes the first bar whose role equals this fighter's. The reference is cleared first, so a
// missing tag or an unmatched role ends in null and a logged error, not in the bar of an earlier
// bind.
void AI_Health::Bind_2d_ui_pvp_HealthBar() {
    pVP_2D_Health_Bar.reset();
    const Info_TAG* own = tag();
    if (own) {
        for (PVP_2D_Health_Bar* bar : runtime().find_all<PVP_2D_Health_Bar>()) {
            if (bar->roletype == own->roletype) {
                pVP_2D_Health_Bar = bar;
                break;
            }
        }
    }
    if (!pVP_2D_Health_Bar) log_missing_bar();
}

void AI_Health::takeDamage(float damage) {
    if (isDead) return;
    if (game_is(GameType::Velmora_Dustrel)) {
        // The chaser hears of the hit before the health drops, so a killing blow reaches it too.
        // The 3D bar gets the damage unrounded.
        if (custom_Melee_AI) custom_Melee_AI->takeHit();
        if (health_Bar_3D_Space_Manager) health_Bar_3D_Space_Manager->takeDamage(damage);
    }
    // A hit of 12.6 takes 13 points and one of 0.3 takes none. From 100 health, seven hits of 12.6
    // leave 9 and the eighth kills.
    currentHealth -= static_cast<float>(engine::maths::round_to_int(damage));
    if (currentHealth <= 0.0f) Die();
}

void AI_Health::Die() {
    isDead = true;
    engine::log::info(object().name() + " died.");
    RagdollManager* ragdoll = get<RagdollManager>();
    const Info_TAG* own = tag();
    const bool player_role = own && own->roletype == Info_TAG::role::Player;

    if (game_is(GameType::Velmora_Dustrel)) {
        if (auto* mover = get<engine::CharacterMover>()) mover->set_enabled(false);
        if (auto* knockback = get<KnockbackEffect>()) knockback->set_enabled(false);
        if (auto* chaser = get<Custom_Melee_AI_1>()) chaser->set_enabled(false);
        if (auto* chaser = get<Custom_Melee_AI_2>()) chaser->set_enabled(false);
        if (auto* agent = get<engine::NavAgent>()) {
            agent->set_stopped(true);
            agent->set_enabled(false);
        }
        if (ragdoll) ragdoll->ActivateRagdoll();
        if (animator) animator->set_enabled(false);
        LevelTransitionPort::Instance().enemyDeath();
    } else if (game_is(GameType::Harvoc_Fight)) {
        if (ragdoll) {
            ragdoll->ActivateRagdoll();
        } else {
            engine::log::warning(object().name() + " has no RagdollManager to fall with.");
        }
        if (animator) animator->set_enabled(false);
        if (ragdoll) apply_explosion_force(*ragdoll);
        if (player_role) {
            LevelSingleScenePort::Instance().level_failed();
            invoke("delay_revive", kUnusedReviveDelay);
        } else if (own) {
            LevelSingleScenePort::Instance().level_complete();
        }
    } else if (game_is(GameType::Velmora_Quillet)) {
        if (auto* agent = get<engine::NavAgent>()) {
            agent->clear_path();
            engine::log::info(object().name() + " has path: " + (agent->has_path() ? "True" : "False"));
        }
        if (auto* brain = get<Custom_Combo_AI_Type_1>()) brain->on_off = false;
        if (ragdoll) {
            ragdoll->ActivateRagdoll();
        } else {
            engine::log::warning(object().name() + " has no RagdollManager to fall with.");
        }
        if (animator) animator->set_enabled(false);
        if (ragdoll) apply_explosion_force(*ragdoll);
        if (player_role) invoke("delay", kReviveOfferDelay);
    }
}

void AI_Health::delay() {
    ReviveWindowPort* window = ReviveWindowPort::find_or_log(engine::LogLevel::Warning,
                                                             "No revive window for " + object().name() + ".");
    if (!window) return;
    ReviveWindowPort& revive = *window;
    revive.revivve_object = &object();
    revive.show_revive_window();
    if (handle_revive) {
        handle_revive->StartReviveCountdown();
    } else {
        engine::log::warning(object().name() + " has no Handle_Revive for its countdown.");
    }
}

// Throws the parts outward from the fighter's own position, wherever the killing blow came from.
// Empty part references are skipped.
void AI_Health::apply_explosion_force(RagdollManager& ragdoll) {
    const engine::Vec3 centre = transform().position();
    for (const auto& part : ragdoll.ragdollParts)
        if (part) part->add_explosion_force(kFighterExplosionForce, centre, kExplosionRadius);
}

void AI_Health::DebugDamageAndKill() { takeDamage(currentHealth); }
