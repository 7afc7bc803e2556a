#include "game/combat/ai/pvp_2d_health_bar.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/input/input_state.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health.h"
#include "game/core/ui/trailing_bar.h"

void PVP_2D_Health_Bar::update() {
    if (!engine::InputState::of(runtime()).pressed(engine::Key::J)) return;
    if (currentHealth > 0.0f) {
        currentHealth -= debuggdamge;
        UpdateHealthBar();
    }
    if (apply_debugg_damage_to_2d_health && aI_Health) aI_Health->takeDamage(debuggdamge);
}

void PVP_2D_Health_Bar::init_pvp2d_health_bar() {
    blind_health();
    if (!aI_Health) {
        engine::log::info("Player health is null, using debug maxHealth instead");
        currentHealth = debuggmaxHealth;
    } else {
        currentHealth = aI_Health->currentHealth;
        debuggmaxHealth = aI_Health->maxHealth;
    }
    write_text();
    // A new fight starts from a settled bar: both ends at once, nothing trailing.
    fadeCoroutine.stop();
    const float fraction = health_fraction(currentHealth, debuggmaxHealth);
    if (health_bar_slider) health_bar_slider->set_value(fraction);
    if (health_fade_bar_slider) health_fade_bar_slider->set_value(fraction);
}

void PVP_2D_Health_Bar::blind_health() {
    aI_Health.reset();
    for (Info_TAG* tag : runtime().find_all<Info_TAG>()) {
        if (tag->roletype != roletype) continue;
        aI_Health = tag->get<AI_Health>();
        return;
    }
}

void PVP_2D_Health_Bar::write_text() {
    if (health_bar_Text)
        health_bar_Text->set_text(engine::text::float_text(currentHealth) + "/" +
                                  engine::text::float_text(debuggmaxHealth));
}

void PVP_2D_Health_Bar::UpdateHealthBar() {
    write_text();
    trailing_bar_update(*this, fadeCoroutine, health_bar_slider.get(), health_fade_bar_slider.get(),
                        health_fraction(currentHealth, debuggmaxHealth), fade_factor);
}

void PVP_2D_Health_Bar::apply_Damage_to_2d_health_bar(float damage) {
    if (currentHealth <= 0.0f) return;
    currentHealth -= damage;
    UpdateHealthBar();
}

float PVP_2D_Health_Bar::get_health_percentage() const {
    return health_fraction(currentHealth, debuggmaxHealth);
}
