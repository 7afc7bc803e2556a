#include "game/flow/loot_manager.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/media/audio_source.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/core/game_identity.h"
#include "game/flow/level_manager_in_game.h"
#include "game/progression/bars/exp_ui_bar_2d_space_manager.h"
#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"
#include "game/progression/rewards/boost_manager.h"
#include "game/progression/wallet/coin_manager.h"

void Loot_Manager::init_loot() {
    if (!exp_UI_Bar_2D_Space_Manager && Exp_UI_Bar_2D_Space_Manager::HasReference())
        exp_UI_Bar_2D_Space_Manager = &Exp_UI_Bar_2D_Space_Manager::Instance();
    if (!exp_UI_Bar_2D_Space_Slider_Manager && Exp_UI_Bar_2D_Space_Slider_Manager::HasReference())
        exp_UI_Bar_2D_Space_Slider_Manager = &Exp_UI_Bar_2D_Space_Slider_Manager::Instance();
    aI_Health_Creeps = get<AI_Health_Creep>();
}

void Loot_Manager::on_loot() {
    if (!GameIdentity::Instance().checkGameType(GameType::Prendak_3D_Shooting_Gun)) return;
    int32_t coins = my_price_when_die;
    int32_t experience = my_exp_when_die;
    if (Boost_Manager::HasReference() && Boost_Manager::Instance().boosting) {
        coins = engine::maths::saturating_mul(coins, 2);
        experience = engine::maths::saturating_mul(experience, 2);
    }
    CoinManager::Instance().AddCoins(coins);
    play_coin_audio();
    show_text(coin_text_Prefab, "+" + std::to_string(coins), coin_text_scale);
    Level_Manager_In_Game::Instance().on_level_coin_increased(coins);
    if (exp_UI_Bar_2D_Space_Slider_Manager) exp_UI_Bar_2D_Space_Slider_Manager->AddExp(experience);
    if (experience != 0) show_text(exp_text_Prefab, "+" + std::to_string(experience) + "xp", exp_text_scale);
    if (drop_prefab) runtime().instantiate(drop_prefab, transform().position(), engine::maths::kIdentity);
}

void Loot_Manager::play_coin_audio() {
    if (!audioSource_coin) return;
    audioSource_coin->set_clip(coin_clip);
    audioSource_coin->play();
}

void Loot_Manager::show_text(const std::string& style, const std::string& text, float scale) {
    if (!aI_Health_Creeps || !aI_Health_Creeps->float_text_point) return;
    engine::DamageNumbers::of(runtime())
        .spawn(style, aI_Health_Creeps->float_text_point->transform().position(), text)
        .set_scale(scale);
}
