#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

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
class Player_Health : public engine::Script {
public:
    engine::Ref<RagdollManager> ragdollManager;
    // The damage dealers and the kill volume lower it through this field.
    engine::Ref<Health_UI_Bar_2D_ui_Slider_Manager> health_UI_Bar_2D_Ui_Slider_Manager;
    float maxHealth = 100.0f;
    float currentHealth = 0.0f;
    bool isDead = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AimSolver> aimSolver;
    engine::Ref<engine::FullBodySolver> fullBodySolver;
    // Required by Die and revive.
    engine::Ref<Pistol_Manager> pistol_Manager;

    void awake() override;
    void start() override;

    void init();
    // The damage rounded half to even; a negative one heals without limit.
    void takeDamage(float damage);
    void Die();
    // The death's continuation, called by name 2 s after it.
    void delay();
    void revive();
    void DebugDamageAndKill() { takeDamage(currentHealth); }
};
