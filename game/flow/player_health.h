#pragma once

#include "engine/core/ref.h"
#include "game/core/shooter_player_health.h"

namespace engine {
class AimSolver;
class Animator;
class FullBodySolver;
}  // namespace engine
class Health_UI_Bar_2D_ui_Slider_Manager;
class Pistol_Manager;
class RagdollManager;

// The shooter player's health: fractional values, whole-number damage. Its death ragdolls the
// player, stops the gun and, 2 s later, fails the level or offers the revive. The gun and the
// reload stop working while it reads dead.
class Player_Health : public ShooterPlayerHealth {
public:
    engine::Ref<RagdollManager> ragdollManager;
    // The damage dealers and the kill volume lower it through this field.
    engine::Ref<Health_UI_Bar_2D_ui_Slider_Manager> health_UI_Bar_2D_Ui_Slider_Manager;
    float maxHealth = 100.0f;
    float currentHealth = 0.0f;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AimSolver> aimSolver;
    engine::Ref<engine::FullBodySolver> fullBodySolver;
    // Required by Die and revive.
    engine::Ref<Pistol_Manager> pistol_Manager;

    void awake() override;
    void start() override;

    void init();
    void takeDamage(float damage) override;
    void lower_hud_bar(float damage) override;
    void Die();
    // The death's continuation, called by name 2 s after it.
    void delay();
    void revive();
    void DebugDamageAndKill() { takeDamage(currentHealth); }
};
