#include "game/player/controller/health_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "game/core/flow_ports.h"
#include "game/core/game_identity.h"
#include "game/player/controller/death_view_ports.h"
#include "game/player/controller/health_ui_bar_2d_space_manager.h"
#include "game/player/controller/mouse_look.h"
#include "game/player/controller/player_controller.h"
#include "game/services/analytics/ondrel.h"

namespace Brask::Player {

namespace {
// Enough to bring any health up to 999,999,999 down to zero or below.
constexpr int32_t kInstantDeathDamage = 999'999'999;
constexpr int32_t kTestKeyDamage = 10;
}  // namespace

void HealthManager::update() {
    if (!enable_test_keys) return;
    const engine::InputState& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::D)) InstantDeath();
    if (input.pressed(engine::Key::T)) {
        if (!isDead) {
            health = engine::maths::saturating_sub(health, kTestKeyDamage);
            if (health <= 0) Die();
        }
        // The bar is told separately, as Die and the subtraction change only this object's health.
        Health_UI_Bar_2D_Space_Manager::Instance().Apply_Damage_to_2d_health_bar(kTestKeyDamage);
    }
}

void HealthManager::takeDamage(int32_t damage) {
    if (isDead) return;
    health = engine::maths::saturating_sub(health, damage);
    if (health <= 0) Die();
}

void HealthManager::InstantDeath() {
    // Routines stop even when the player is already dead, since this comes before the check.
    stop_all_routines();
    if (isDead) return;
    health = engine::maths::saturating_sub(health, kInstantDeathDamage);
    if (health <= 0) Die();
}

void HealthManager::Die() {
    isDead = true;
    engine::log::info(object().name() + " died.");
    // Each step needs its manager; a missing one ends the death there, the steps before it done.
    DeadPanelPort::Instance().ShowDeadPanel();
    PlayerController::Instance().isControllable = false;
    MouseLook::Instance().set_enabled(false);
    FallingCameraPort::Instance().StartFalling();
    // Only the one-scene-per-level game names its level, and its scenes must hold the level
    // manager: there a missing one fails the lookup, every earlier step done. Elsewhere there may
    // be nothing to report.
    if (GameIdentity::game_is(GameType::Velmora_Dustrel) || LevelTransitionPort::HasReference())
        Ondrel::Instance().FailLevel(LevelTransitionPort::Instance().getCurrentLevel_scene_name());
}

float HealthManager::GetHealthPercentage() const {
    // A fraction, not a percentage: 50 of 100 gives 0.5. It is not clamped, so health of -20 gives
    // -0.2, and a zero maximum gives 0.
    return maximumHealth != 0 ? static_cast<float>(health) / static_cast<float>(maximumHealth) : 0.0f;
}

void HealthManager::init_health() {
    health = maximumHealth;
    player = get<PlayerController>();
    // The walk and run speeds are copied once here; without a mover on this object they keep their
    // values.
    if (player) {
        normalWalk = player->basicSettings.walkSpeed;
        normalRun = player->basicSettings.runSpeed;
    }
}

}  // namespace Brask::Player
