#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"

namespace engine {
class CanvasGroup;
class Slider;
class Text;
}  // namespace engine
class AI_Health;
class AI_Health_Creep;

// The health bar floating over an enemy: a front slider, a trailing slider that slides down
// after it, and a canvas group that fades the bar in when hit. It keeps its own copy of the
// health; damage dealers lower it after they lower the health component.
class Health_Bar_World_Space_Manager : public engine::Script {
public:
    engine::Ref<engine::Slider> health_bar_slider;
    engine::Ref<engine::Slider> health_fade_bar_slider;
    engine::Ref<engine::Text> health_bar_Text;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float currentHealth = 0.0f;
    float maxHealth = 0.0f;
    bool isDebugMode = false;
    float fade_factor = 0.5f;
    engine::RoutineHandle fadeCoroutine;
    int32_t debuggmaxHealth = 100;
    int32_t debuggdaamge = 10;
    bool apply_debugg_damage_to_health = false;
    // The health it was set up from; scene data.
    engine::Ref<AI_Health> playerHealth;
    engine::Ref<AI_Health_Creep> aI_Health_Creep;
    // Hidden until hit, faded in on each hit.
    bool show_when_hit_taken = true;
    float show_speed = 1.0f;
    float hide_speed = 1.0f;
    bool init_when_start = false;

    void start() override;
    void update() override;

    void init();
    void UpdateHealthBar();
    void apply_damage(float damage);
    // Hidden and full again, for a pooled creep's reuse.
    void reset();
    // Full again; the alpha stays.
    void resetHealth();
    void Heal(int32_t healAmount);
    float get_health_percentage() const;

private:
    float maximum_in_use() const;
    void write_text();
    void fade_to(float target, float duration);
    engine::Routine fade_group(float target, float duration);

    // One fade of the canvas group at a time: a later fade takes over from an earlier one, so
    // a killing hit's fade-in never outlasts its fade-out.
    engine::RoutineHandle group_fade_;
};
