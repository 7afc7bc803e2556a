#include "scenes/shooter/shooter_watcher.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_range_ai_type_1.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/player_health.h"
#include "game/flow/splash_manager.h"
#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"
#include "game/progression/rewards/boost_manager.h"
#include "game/progression/shop/shop_manager_type_1.h"
#include "game/progression/skills/skill_point_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/services/ads/pellix_banner.h"
#include "game/services/analytics/ondrel.h"
#include "game/services/net/check_internet_connection.h"
#include "game/services/online/time_manager.h"

namespace scenes::shooter {

namespace {

Level_Manager_In_Game* live_level(engine::Runtime& runtime) {
    return runtime.find_first<Level_Manager_In_Game>();
}

}  // namespace

void ShooterWatcher::frame(engine::Runtime& runtime) {
    Level_Manager_In_Game* level = live_level(runtime);
    if (level != level_.get()) {
        // The previous manager is gone with its scene; its kills were copied while it lived.
        past_kills_ = engine::maths::saturating_add(past_kills_, current_kills_);
        current_kills_ = 0;
        level_ = level;
        ended_ = false;
        boost_seen_ = false;
        double_seen_ = false;
        was_dead_ = false;
        // Read once per level: the gunmen placed in it.
        ranged_.clear();
        for (AI_Health_Creep* creep : runtime.find_all<AI_Health_Creep>())
            if (creep->get<Custom_Range_AI_Type_1>()) ranged_.emplace_back(creep);
    }
    if (level) current_kills_ = level->totall_kill;
    if (Shop_Manager_Type_1* shop = runtime.find_first<Shop_Manager_Type_1>()) {
        int32_t levels = 0;
        for (const ItemDisplay& item : shop->itemsToPurchase)
            levels = engine::maths::saturating_add(levels, item.purchaseLevel);
        if (shop != shop_.get()) {
            shop_ = shop;
            shop_levels_ = levels;
        }
        bought_ = engine::maths::saturating_add(bought_, levels - shop_levels_);
        shop_levels_ = levels;
    }
    for (auto& creep : ranged_) {
        if (creep && creep->isDead) {
            ++ranged_kills_;
            creep = nullptr;
        }
    }
    // The same ad pays the boost and the double reward: a boost counts only during play.
    if (!boost_seen_ && level && !level->level_ended() && Boost_Manager::HasReference() &&
        Boost_Manager::Instance().boosting) {
        boost_seen_ = true;
        ++boosted_levels_;
    }
    if (const Player_Health* player = runtime.find_first<Player_Health>()) {
        if (was_dead_ && !player->isDead) ++revivals_;
        was_dead_ = player->isDead;
    }
    // The double reward of a level the boost did not already pay for turns its button off.
    if (level && level->level_ended() && !boost_seen_ && !double_seen_ && level->on_double_reward_button &&
        !level->on_double_reward_button->interactable()) {
        double_seen_ = true;
        ++doubled_rewards_;
    }
    if (!level || ended_ || !level->level_ended()) return;
    ended_ = true;
    if (level->pass_level)
        ++cleared_;
    else
        ++failed_;
}

int32_t ShooterWatcher::kills() const { return engine::maths::saturating_add(past_kills_, current_kills_); }

std::string ShooterWatcher::progress(engine::Runtime& runtime) const {
    const Level_Manager_In_Game* level = live_level(runtime);
    const Player_Health* player = runtime.find_first<Player_Health>();
    const CoinManager* coins = runtime.find_first<CoinManager>();
    return fmt::format("level {}, kills {}, coins {}, health {}",
                       level ? fmt::format("{}", level->currentLevel) : std::string("-"), kills(),
                       coins ? coins->coin() : 0,
                       player ? fmt::format("{}/{}", engine::maths::round_to_int(player->currentHealth),
                                            engine::maths::round_to_int(player->maxHealth))
                              : std::string("-"));
}

std::vector<std::string> ShooterWatcher::summary(engine::Runtime& runtime) const {
    const CoinManager* coins = runtime.find_first<CoinManager>();
    const auto* exp = runtime.find_first<Exp_UI_Bar_2D_Space_Slider_Manager>();
    const SkillPointManager* points = runtime.find_first<SkillPointManager>();
    return {fmt::format("levels cleared: {}", cleared_),
            fmt::format("levels failed: {}", failed_),
            fmt::format("kills: {}", kills()),
            fmt::format("coins: {}", coins ? coins->coin() : 0),
            fmt::format("experience level: {}", exp ? exp->level : 0),
            fmt::format("skill points: {}", points ? points->skillPoints : 0),
            exercised(runtime)};
}

std::string ShooterWatcher::exercised(engine::Runtime& runtime) const {
    std::vector<std::string> seen;
    if (Splash_Manager::splashPlayed()) seen.emplace_back("splash");
    if (const Time_Manager* clock = runtime.find_first<Time_Manager>(); clock && clock->currentTimestamp > 0)
        seen.emplace_back("server time");
    if (Ondrel::HasReference()) seen.emplace_back("analytics");
    if (Pellix_Banner::HasReference() && Pellix_Banner::Instance()._bannerView) seen.emplace_back("banner");
    if (Check_Internet_Connection::lastCheckSuccessful()) seen.emplace_back("internet check");
    if (bought_ > 0) seen.emplace_back(fmt::format("shop ({} bought)", bought_));
    if (cleared_ > 0) seen.emplace_back(fmt::format("levels ({} cleared)", cleared_));
    if (ranged_kills_ > 0) seen.emplace_back(fmt::format("ranged creeps ({} killed)", ranged_kills_));
    if (boosted_levels_ > 0) seen.emplace_back(fmt::format("boost ad ({})", boosted_levels_));
    if (doubled_rewards_ > 0) seen.emplace_back(fmt::format("double-reward ad ({})", doubled_rewards_));
    if (revivals_ > 0) seen.emplace_back(fmt::format("revive ad ({})", revivals_));
    return fmt::format("exercised: {}", fmt::join(seen, ", "));
}

}  // namespace scenes::shooter
