#include "game/flow/double_reward.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_identity.h"
#include "game/core/ui/lerp_text_animation.h"
#include "game/flow/item_detail.h"
#include "game/flow/level_manager_in_game.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/services/ads/pellix_double_reward.h"

void Double_Reward::start() {
    if (!Pellix_Double_Reward::HasReference()) return;
    engine::log::info("<color=green>sub</color>");
    Pellix_Double_Reward& placement = Pellix_Double_Reward::Instance();
    rewarded_ = placement.OnRewarded.connect(*this, [this] { OnRewarded(); });
    if (double_reward_button) {
        engine::Ref<Pellix_Double_Reward> ad = placement;
        show_listener_ = double_reward_button->connect(*this, [ad] {
            if (ad) ad->ShowRewardedAd();
        });
    }
}

void Double_Reward::on_destroy() {
    // Removed whether or not the placement can still be found, so a raise never reaches us.
    rewarded_.disconnect();
    show_listener_.disconnect();
}

void Double_Reward::reset_double_reward() {
    if (double_reward_button) double_reward_button->set_interactable(true);
}

void Double_Reward::OnRewarded() { start_routine(grant()); }

engine::Routine Double_Reward::grant() {
    co_await engine::end_of_frame();
    if (double_reward_button) double_reward_button->set_interactable(false);
    if (!GameIdentity::Instance().checkGameType(GameType::Prendak_3D_Shooting_Gun)) co_return;
    if (!Level_Manager_In_Game::HasReference()) co_return;
    Level_Manager_In_Game& level = Level_Manager_In_Game::Instance();
    engine::log::info(double_reward_button ? double_reward_button->object().name() + " (Button)"
                                           : std::string("null"));
    engine::Object* item = level.instantiated_coin_item.get();
    Item_Detail* detail = item ? item->get<Item_Detail>() : nullptr;
    if (!detail) co_return;
    const int32_t coins = level.current_level_coin;
    const int32_t doubled = engine::maths::saturating_mul(coins, 2);
    engine::log::info(std::to_string(doubled));
    if (detail->amount_text) {
        if (Lerp_Text_Animation::HasReference())
            Lerp_Text_Animation::Instance().animatextChange(*detail->amount_text, coins, doubled, 1.0f);
        else
            detail->amount_text->set_text(std::to_string(doubled));
    }
    engine::log::info(std::to_string(coins) + std::to_string(doubled));
    level.current_level_coin = doubled;
    // The wallet already holds the first half from the level's loot.
    CoinManager::Instance().AddCoins(coins);
}
