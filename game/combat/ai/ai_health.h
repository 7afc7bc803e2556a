#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Animator;
class Object;
}  // namespace engine
class Custom_Combo_AI_Type_1;
class Custom_Melee_AI_1;
class Handle_Revive;
class Health_Bar_3D_Space_Manager;
class Health_UI_Bar_2D_ui_Slider_Manager;
class Info_TAG;
class PVP_2D_Health_Bar;
class RagdollManager;

// The health of a fighter: a character with a role whose death ends a fight, counts toward a
// level or opens a revive offer, depending on the game. Damage is taken in whole numbers.
// Bars are lowered by the damage dealers, except the 3D bar of the one-scene-per-level game.
class AI_Health : public engine::Script {
public:
    float maxHealth = 100.0f;
    // Only init fills it; a fighter placed by the scene starts with what the scene gives it.
    float currentHealth = 0.0f;
    bool isDead = false;
    engine::Ref<engine::Animator> animator;
    // Where damage dealers show their numbers.
    engine::Ref<engine::Object> float_text_point;
    engine::Ref<Custom_Melee_AI_1> custom_Melee_AI;
    engine::Ref<Custom_Combo_AI_Type_1> custom_Combo_AI_IO_;
    engine::Ref<Health_Bar_3D_Space_Manager> health_Bar_3D_Space_Manager;
    engine::Ref<Info_TAG> ai_tag;
    engine::Ref<PVP_2D_Health_Bar> pVP_2D_Health_Bar;
    // The melee combo attack lowers this bar when it hits this fighter.
    engine::Ref<Health_UI_Bar_2D_ui_Slider_Manager> health_UI_Bar_2D_ui_Slider_Manager;
    int32_t revive_delay_original = 0;
    engine::Ref<Handle_Revive> handle_revive;
    // The test key D kills the fighter. D also moves the player right on a keyboard, so the key
    // only acts while this is set.
    bool enable_kill_test_key = false;

    void awake() override;
    void update() override;

    // Makes the fighter whole; in the fight games it also brings it back to life.
    void init();
    void Blind_2d_ui_slider_health_bar();
    void Bind_2d_ui_pvp_HealthBar();
    void takeDamage(float damage);
    void Die();
    // The revive offer of a fallen ally, two seconds after its death.
    void delay();
    void apply_explosion_force(RagdollManager& ragdoll);
    void DebugDamageAndKill();

private:
    // The role, from ai_tag or, when init never ran, from the tag on this object.
    const Info_TAG* tag();
    void log_missing_bar() const;
};
