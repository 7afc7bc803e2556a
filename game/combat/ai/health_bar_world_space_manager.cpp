#include "game/combat/ai/health_bar_world_space_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/core/game_identity.h"
#include "game/core/ui/trailing_bar.h"

namespace {

bool game_is(GameType type) {
    return GameIdentity::HasReference() && GameIdentity::Instance().checkGameType(type);
}

}  // namespace

float Health_Bar_World_Space_Manager::maximum_in_use() const {
    return isDebugMode ? static_cast<float>(debuggmaxHealth) : maxHealth;
}

void Health_Bar_World_Space_Manager::start() {
    if (!init_when_start) return;
    if (show_when_hit_taken && canvasGroup) canvasGroup->set_alpha(0.0f);
    init();
}

void Health_Bar_World_Space_Manager::update() {
    const engine::InputState& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::J)) {
        apply_damage(static_cast<float>(debuggdaamge));
        if (game_is(GameType::Velmora_Quillet) && apply_debugg_damage_to_health && aI_Health_Creep)
            aI_Health_Creep->applyDamage(static_cast<float>(debuggdaamge));
    }
    if (input.pressed(engine::Key::G)) engine::log::info(engine::text::float_text(get_health_percentage()));
}

void Health_Bar_World_Space_Manager::init() {
    if (game_is(GameType::Prendak_3D_Shooting_Gun)) {
        if (aI_Health_Creep) {
            isDebugMode = false;
            currentHealth = maxHealth = aI_Health_Creep->maxHealth;
        }
    } else if (game_is(GameType::Velmora_Quillet)) {
        if (playerHealth) {
            isDebugMode = false;
            currentHealth = maxHealth = playerHealth->maxHealth;
        } else if (aI_Health_Creep) {
            isDebugMode = false;
            currentHealth = maxHealth = aI_Health_Creep->maxHealth;
        } else {
            engine::log::warning("Player and Enemy health are both null, using debug maxHealth instead");
            isDebugMode = true;
            currentHealth = maxHealth = static_cast<float>(debuggmaxHealth);
        }
    }
    write_text();
    UpdateHealthBar();
}

void Health_Bar_World_Space_Manager::write_text() {
    if (health_bar_Text)
        health_bar_Text->set_text(engine::text::float_text(currentHealth) + "/" +
                                  engine::text::float_text(maximum_in_use()));
}

void Health_Bar_World_Space_Manager::UpdateHealthBar() {
    write_text();
    trailing_bar_update(*this, fadeCoroutine, health_bar_slider.get(), health_fade_bar_slider.get(),
                        health_fraction(currentHealth, maximum_in_use()), fade_factor);
}

void Health_Bar_World_Space_Manager::apply_damage(float damage) {
    if (currentHealth > 0.0f) {
        currentHealth -= damage;
        UpdateHealthBar();
        if (show_when_hit_taken) fade_to(1.0f, show_speed);
    }
    if (currentHealth <= 0.0f) fade_to(0.0f, hide_speed);
}

void Health_Bar_World_Space_Manager::reset() {
    group_fade_.stop();
    if (canvasGroup) canvasGroup->set_alpha(0.0f);
    currentHealth = maximum_in_use();
    UpdateHealthBar();
}

void Health_Bar_World_Space_Manager::resetHealth() {
    currentHealth = maximum_in_use();
    UpdateHealthBar();
}

void Health_Bar_World_Space_Manager::Heal(int32_t healAmount) {
    const float missing = maximum_in_use() - currentHealth;
    currentHealth += std::min(static_cast<float>(healAmount), missing);
    UpdateHealthBar();
}

float Health_Bar_World_Space_Manager::get_health_percentage() const {
    return health_fraction(currentHealth, maximum_in_use());
}

void Health_Bar_World_Space_Manager::fade_to(float target, float duration) {
    group_fade_.stop();
    group_fade_ = start_routine(fade_group(target, duration));
}

engine::Routine Health_Bar_World_Space_Manager::fade_group(float target, float duration) {
    if (!canvasGroup) co_return;
    const float from = canvasGroup->alpha();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        if (!canvasGroup) co_return;
        canvasGroup->set_alpha(from + std::min(1.0f, elapsed / duration) * (target - from));
        elapsed += runtime().delta_time();
        co_await engine::next_frame();
    }
    if (canvasGroup) canvasGroup->set_alpha(target);
}
