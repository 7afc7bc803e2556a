#include "game/core/flow/level_manager_in_game.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/progression/wallet/coin_manager.h"

void Level_Manager_In_Game::on_level_failed() {
    if (level_ended()) return;
    level_failed_ = true;
    if (GameManager::HasReference() &&
        GameManager::Instance().checkGameType(GameType::Prendak_3D_Shooting_Gun)) {
        if (CoinManager::HasReference()) CoinManager::Instance().save();
    }
}

void Level_Manager_In_Game::RetryGame() {
    auto& scenes = runtime().scenes();
    const std::string name = scenes.active_name();
    engine::log::info("Retry Scene Name: " + name);
    scenes.load(name);
}

void Level_Manager_In_Game::OnEnemyDeath(engine::Object& enemy) {
    totall_kill = engine::maths::saturating_add(totall_kill, 1);
    const auto listed = std::find_if(enemies.begin(), enemies.end(),
                                     [&](const engine::Ref<engine::Object>& e) { return e.get() == &enemy; });
    if (listed != enemies.end()) {
        enemies.erase(listed);
        engine::log::info("Enemy removed. Remaining enemies: " + std::to_string(enemies.size()));
        if (enemies.empty()) LevelCleared();
    }
    UpdateEnemyClearStatus();
}

void Level_Manager_In_Game::LevelCleared() {
    if (!GameManager::HasReference() ||
        !GameManager::Instance().checkGameType(GameType::Prendak_3D_Shooting_Gun))
        return;
    // The first of clear or failure ends the level; whatever comes later changes nothing.
    if (level_ended()) return;
    if (CoinManager::HasReference()) CoinManager::Instance().save();
    pass_level = true;
    engine::log::info("Level " + std::to_string(currentLevel) + " cleared!");
}

// There is no level_ended() test, so coins collected after the last kill still reach the complete
// window. The sum stops at the int32_t limit instead of wrapping.
void Level_Manager_In_Game::on_level_coin_increased(int32_t coins) {
    current_level_coin = engine::maths::saturating_add(current_level_coin, coins);
}

// With the default prefix, 3 kills out of 10 read "Clear enemies;3/10".
void Level_Manager_In_Game::UpdateEnemyClearStatus() {
    if (level_info)
        level_info->set_text(prefix + std::to_string(totall_kill) + "/" + std::to_string(totalEnemies));
}
