#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/singleton.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

// The HUD bar of the shooter's player and of the player's fighter in the fight games: sliders
// over a fractional health that the bar keeps itself.
class Health_UI_Bar_2D_ui_Slider_Manager : public Singleton<Health_UI_Bar_2D_ui_Slider_Manager> {
public:
    engine::Ref<engine::Slider> health_bar_slider;
    engine::Ref<engine::Slider> health_fade_bar_slider;
    engine::Ref<engine::Text> health_bar_Text;
    float currentHealth = 0.0f;
    float maxHealth = 0.0f;
    float fade_factor = 0.5f;
    engine::RoutineHandle fadeCoroutine;
    int32_t debuggmaxHealth = 100;
    int32_t debuggdaamge = 10;
    bool apply_debugg_damage_to_health = false;
    bool isDebugMode = false;

    void update() override;

    // The shooter passes its player's maximum; the fight games read the player-role fighter.
    void init(float health);
    void UpdateHealthBar();
    void resetHealth();
    void Apply_Damage_to_2d_health_bar_slider(float damage);
    void Heal(int32_t healAmount);
    float get_health_percentage() const;

private:
    float maximum_in_use() const;
    void write_text();
};
