#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/hit_feedback_ports.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
namespace Brask::Player {
class HealthManager;
}

// The first-person player's HUD bar: image fills over a whole-number health that the bar keeps
// itself; the melee chasers and the test keys lower it.
class Health_UI_Bar_2D_Space_Manager
    : public SingletonThrough<Health_UI_Bar_2D_Space_Manager, SpaceHealthBarPort> {
public:
    engine::Ref<Brask::Player::HealthManager> health_manager;
    engine::Ref<engine::Image> health_bar_image;
    engine::Ref<engine::Image> health_fade_bar_image;
    engine::Ref<engine::Text> health_bar_Text;
    int32_t currentHealth = 0;
    float fade_factor = 0.5f;
    engine::RoutineHandle fadeCoroutine;
    // The maximum.
    int32_t debuggmaxHealth = 100;
    int32_t debuggdaamge = 10;
    bool apply_debugg_damage_to_health = false;

    void update() override;

    void init_health_bar_2d();
    void UpdateHealthBar();
    void Apply_Damage_to_2d_health_bar(int32_t damage) override;
    void Heal(int32_t healAmount);
    float get_health_percentage() const;

private:
    void write_text();
};
