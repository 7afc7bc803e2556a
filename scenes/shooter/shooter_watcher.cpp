#include "scenes/shooter/shooter_watcher.h"

#include <fmt/format.h>

#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/player_health.h"
#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"
#include "game/progression/skills/skill_point_manager.h"
#include "game/progression/wallet/coin_manager.h"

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
    }
    if (level) current_kills_ = level->totall_kill;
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
            fmt::format("skill points: {}", points ? points->skillPoints : 0)};
}

}  // namespace scenes::shooter
