#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/input/input_state.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/info_tag.h"
#include "game/core/game_identity.h"
#include "game/core/sibling_ports.h"
#include "game/core/ui/trailing_bar.h"

namespace {

bool game_is(GameType type) {
    return GameIdentity::HasReference() && GameIdentity::Instance().checkGameType(type);
}

AI_Health* first_player_fighter(engine::Runtime& runtime) {
    for (AI_Health* health : runtime.find_all<AI_Health>()) {
        const Info_TAG* tag = health->get<Info_TAG>();
        if (tag && tag->roletype == Info_TAG::role::Player) return health;
    }
    return nullptr;
}

}  // namespace

float Health_UI_Bar_2D_ui_Slider_Manager::maximum_in_use() const {
    return isDebugMode ? static_cast<float>(debuggmaxHealth) : maxHealth;
}

void Health_UI_Bar_2D_ui_Slider_Manager::update() {
    const engine::InputState& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::J)) {
        if (currentHealth > 0.0f) {
            currentHealth -= static_cast<float>(debuggdaamge);
            UpdateHealthBar();
        }
        if (game_is(GameType::Harvoc_Fight) && apply_debugg_damage_to_health)
            PlayerHealthPort::Instance().takeDamage(debuggdaamge);
    }
    if (input.pressed(engine::Key::G)) engine::log::info(engine::text::float_text(get_health_percentage()));
}

void Health_UI_Bar_2D_ui_Slider_Manager::init(float health) {
    if (game_is(GameType::Prendak_3D_Shooting_Gun)) {
        currentHealth = maxHealth = health;
    } else if (game_is(GameType::Harvoc_Fight) || game_is(GameType::Velmora_Quillet)) {
        if (AI_Health* fighter = first_player_fighter(runtime())) {
            currentHealth = fighter->currentHealth;
            maxHealth = fighter->maxHealth;
            if (game_is(GameType::Harvoc_Fight))
                engine::log::info(engine::text::float_text(fighter->currentHealth));
            isDebugMode = false;
        } else {
            engine::log::warning("Player health is null, using debugg maxHealth instead");
            isDebugMode = true;
            currentHealth = maxHealth = static_cast<float>(debuggmaxHealth);
        }
    }
    write_text();
    UpdateHealthBar();
}

void Health_UI_Bar_2D_ui_Slider_Manager::write_text() {
    if (!health_bar_Text) return;
    const std::string maximum = engine::text::float_text(maximum_in_use());
    health_bar_Text->set_text(
        currentHealth <= 0.0f ? "0/" + maximum : engine::text::float_text(currentHealth) + "/" + maximum);
}

void Health_UI_Bar_2D_ui_Slider_Manager::UpdateHealthBar() {
    write_text();
    trailing_bar_update(*this, fadeCoroutine, health_bar_slider.get(), health_fade_bar_slider.get(),
                        health_fraction(currentHealth, maximum_in_use()), fade_factor);
}

void Health_UI_Bar_2D_ui_Slider_Manager::resetHealth() {
    currentHealth = maximum_in_use();
    UpdateHealthBar();
}

void Health_UI_Bar_2D_ui_Slider_Manager::Apply_Damage_to_2d_health_bar_slider(float damage) {
    if (currentHealth <= 0.0f) return;
    currentHealth -= damage;
    UpdateHealthBar();
}

void Health_UI_Bar_2D_ui_Slider_Manager::Heal(int32_t healAmount) {
    currentHealth += std::min(static_cast<float>(healAmount), maximum_in_use() - currentHealth);
    UpdateHealthBar();
}

float Health_UI_Bar_2D_ui_Slider_Manager::get_health_percentage() const {
    return health_fraction(currentHealth, maximum_in_use());
}
