#include "game/player/controller/health_ui_bar_2d_space_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/ui/trailing_bar.h"
#include "game/player/controller/health_manager.h"

void Health_UI_Bar_2D_Space_Manager::update() {
    if (!engine::InputState::of(runtime()).pressed(engine::Key::J)) return;
    if (currentHealth > 0) {
        currentHealth = engine::maths::saturating_sub(currentHealth, debuggdaamge);
        UpdateHealthBar();
    }
    if (apply_debugg_damage_to_health) Brask::Player::HealthManager::Instance().takeDamage(debuggdaamge);
}

void Health_UI_Bar_2D_Space_Manager::init_health_bar_2d() {
    if (Brask::Player::HealthManager::HasReference()) {
        Brask::Player::HealthManager& manager = Brask::Player::HealthManager::Instance();
        health_manager = manager;
        currentHealth = manager.health;
        debuggmaxHealth = manager.maximumHealth;
    } else {
        engine::log::warning("Player health is null use debugg maxHealth instead");
        currentHealth = debuggmaxHealth;
    }
    write_text();
}

void Health_UI_Bar_2D_Space_Manager::write_text() {
    if (health_bar_Text)
        health_bar_Text->set_text(std::to_string(currentHealth) + "/" + std::to_string(debuggmaxHealth));
}

void Health_UI_Bar_2D_Space_Manager::UpdateHealthBar() {
    write_text();
    trailing_bar_update(*this, fadeCoroutine, health_bar_image.get(), health_fade_bar_image.get(),
                        get_health_percentage(), fade_factor);
}

void Health_UI_Bar_2D_Space_Manager::Apply_Damage_to_2d_health_bar(int32_t damage) {
    if (currentHealth <= 0) return;
    currentHealth = engine::maths::saturating_sub(currentHealth, damage);
    UpdateHealthBar();
}

void Health_UI_Bar_2D_Space_Manager::Heal(int32_t healAmount) {
    const int32_t missing = engine::maths::saturating_sub(debuggmaxHealth, currentHealth);
    currentHealth = engine::maths::saturating_add(currentHealth, std::min(healAmount, missing));
    UpdateHealthBar();
}

float Health_UI_Bar_2D_Space_Manager::get_health_percentage() const {
    // Both are whole numbers: the share must be taken in floating point, or 87/100 reads 0.
    return health_fraction(static_cast<float>(currentHealth), static_cast<float>(debuggmaxHealth));
}
