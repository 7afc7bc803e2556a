#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "game/combat/ai/info_tag.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine
class AI_Health;

// The fight HUD bar of one role: it binds the first fighter carrying that role and keeps its
// own copy of the health, which the attacks lower.
class PVP_2D_Health_Bar : public engine::Script {
public:
    engine::Ref<AI_Health> aI_Health;
    engine::Ref<engine::Slider> health_bar_slider;
    engine::Ref<engine::Slider> health_fade_bar_slider;
    engine::Ref<engine::Text> health_bar_Text;
    float currentHealth = 0.0f;
    float fade_factor = 0.5f;
    engine::RoutineHandle fadeCoroutine;
    // The maximum in use.
    float debuggmaxHealth = 100.0f;
    float debuggdamge = 10.0f;
    bool apply_debugg_damage_to_2d_health = false;
    Info_TAG::role roletype = Info_TAG::role::Player;

    void update() override;

    void init_pvp2d_health_bar();
    void blind_health();
    void UpdateHealthBar();
    void apply_Damage_to_2d_health_bar(float damage);
    float get_health_percentage() const;

private:
    void write_text();
};
