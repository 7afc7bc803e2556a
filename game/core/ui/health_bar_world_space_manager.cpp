#include "game/core/ui/health_bar_world_space_manager.h"

#include <algorithm>

#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

float Health_Bar_World_Space_Manager::maximum_in_use() const {
    return isDebugMode ? static_cast<float>(debuggmaxHealth) : maxHealth;
}

void Health_Bar_World_Space_Manager::apply_damage(float damage) {
    if (currentHealth > 0.0f) {
        currentHealth -= damage;
        UpdateHealthBar();
        if (show_when_hit_taken) start_routine(fade_group(1.0f, show_speed));
    }
    if (currentHealth <= 0.0f) start_routine(fade_group(0.0f, hide_speed));
}

void Health_Bar_World_Space_Manager::UpdateHealthBar() {
    const float maximum = maximum_in_use();
    if (health_bar_Text) {
        health_bar_Text->set_text(currentHealth <= 0.0f
                                      ? "0/" + engine::text::float_text(maximum)
                                      : engine::text::float_text(currentHealth) + "/" + engine::text::float_text(maximum));
    }
    if (!health_bar_slider) return;
    health_bar_slider->set_value(maximum != 0.0f ? currentHealth / maximum : 0.0f);
    if (health_fade_bar_slider && health_bar_slider->value() > health_fade_bar_slider->value())
        health_fade_bar_slider->set_value(health_bar_slider->value());
    fadeCoroutine.stop();
    fadeCoroutine = start_routine(trail());
}

engine::Routine Health_Bar_World_Space_Manager::trail() {
    while (health_bar_slider && health_fade_bar_slider &&
           health_fade_bar_slider->value() != health_bar_slider->value()) {
        health_fade_bar_slider->set_value(engine::maths::move_towards(
            health_fade_bar_slider->value(), health_bar_slider->value(), fade_factor * runtime().delta_time()));
        co_await engine::next_frame();
    }
}

// Blends from the alpha found at its start, so taking over from an interrupted fade causes no
// jump: from 0.2 towards 1, half the duration gives 0.6. A duration of zero or less skips the loop
// and sets the target at once. The step is delta_time, so the fade follows game time.
engine::Routine Health_Bar_World_Space_Manager::fade_group(float target, float duration) {
    if (!canvasGroup) co_return;
    const float from = canvasGroup->alpha();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        // The group may have been destroyed while the routine waited for the next frame.
        if (!canvasGroup) co_return;
        canvasGroup->set_alpha(from + std::min(1.0f, elapsed / duration) * (target - from));
        elapsed += runtime().delta_time();
        co_await engine::next_frame();
    }
    // The last step in the loop falls short of the full duration, so the exact target is set here.
    if (canvasGroup) canvasGroup->set_alpha(target);
}
