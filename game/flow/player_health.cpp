#include "game/flow/player_health.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/rig/ik_solver.h"
#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"
#include "game/combat/ai/ragdoll_manager.h"
#include "game/combat/gun/pistol_manager.h"
#include "game/core/flow_ports.h"
#include "game/core/game_identity.h"
#include "game/player/controller/mouse_look.h"
#include "game/player/controller/player_controller.h"
#include "game/player/controller/required.h"
#include "game/player/feedback/level_number_port.h"

namespace {

constexpr double kDeathContinuationDelay = 2.0;
// The level that offers no revive.
constexpr int32_t kNoReviveLevel = 4;

bool in_shooter() {
    return GameIdentity::HasReference() &&
           GameIdentity::Instance().checkGameType(GameType::Prendak_3D_Shooting_Gun);
}

void set_weight(engine::IkSolver* solver, float weight) {
    if (solver) solver->set_position_weight(weight);
}

}  // namespace

void Player_Health::awake() {
    expose("delay", [this] { delay(); });
}

void Player_Health::start() { init(); }

void Player_Health::init() {
    currentHealth = maxHealth;
    if (!in_shooter()) return;
    isDead = false;
    Brask::Player::required(health_UI_Bar_2D_Ui_Slider_Manager, "Player_Health's slider bar").init(maxHealth);
}

void Player_Health::takeDamage(float damage) {
    if (isDead) return;
    currentHealth -= static_cast<float>(engine::maths::round_to_int(damage));
    if (currentHealth <= 0.0f) Die();
}

void Player_Health::lower_hud_bar(float damage) {
    if (Health_UI_Bar_2D_ui_Slider_Manager* bar = health_UI_Bar_2D_Ui_Slider_Manager.get();
        bar && bar->currentHealth > 0.0f) {
        bar->currentHealth -= damage;
        bar->UpdateHealthBar();
    }
}

void Player_Health::Die() {
    engine::log::info("die");
    // Dead first: a scene missing one of the parts below must not leave the player alive and
    // dying again on every hit.
    isDead = true;
    Brask::Player::MouseLook::Instance().lockLook = true;
    PlayerController::Instance().can_move = false;
    Pistol_Manager& gun = Brask::Player::required(pistol_Manager, "Player_Health's gun");
    gun.canShoot = false;
    if (!in_shooter()) return;

    set_weight(fullBodySolver.get(), 0.0f);
    set_weight(aimSolver.get(), 0.0f);
    gun.set_enabled(false);
    if (ragdollManager) ragdollManager->ActivateRagdoll();
    if (animator) animator->set_enabled(false);
    invoke("delay", kDeathContinuationDelay);
}

void Player_Health::delay() {
    if (LevelNumberPort::Instance().current_level_id() == kNoReviveLevel) {
        LevelInGamePort::Instance().on_level_failed();
        return;
    }
    ReviveWindowPort& revive_window = ReviveWindowPort::Instance();
    revive_window.revivve_object = object();
    revive_window.show_revive_window();
}

void Player_Health::revive() {
    Brask::Player::MouseLook::Instance().lockLook = false;
    PlayerController::Instance().can_move = true;
    Pistol_Manager& gun = Brask::Player::required(pistol_Manager, "Player_Health's gun");
    gun.canShoot = true;
    if (health_UI_Bar_2D_Ui_Slider_Manager) health_UI_Bar_2D_Ui_Slider_Manager->resetHealth();
    gun.set_enabled(true);
    if (animator) animator->set_enabled(true);
    set_weight(fullBodySolver.get(), 1.0f);
    set_weight(aimSolver.get(), 1.0f);
    if (ragdollManager) ragdollManager->reset();
    init();
}
