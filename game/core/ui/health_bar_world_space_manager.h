#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"

namespace engine {
class CanvasGroup;
class Slider;
class Text;
}  // namespace engine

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
    bool show_when_hit_taken = true;
    float show_speed = 1.0f;
    float hide_speed = 1.0f;

    void apply_damage(float damage);
    void UpdateHealthBar();

private:
    float maximum_in_use() const;
    engine::Routine trail();
    engine::Routine fade_group(float target, float duration);
};
