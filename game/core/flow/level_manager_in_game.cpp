#include "game/core/flow/level_manager_in_game.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/core/game_manager.h"
#include "game/progression/wallet/coin_manager.h"

void Level_Manager_In_Game::on_level_failed() {
    if (level_ended()) return;
    level_failed_ = true;
    if (GameManager::HasReference() && GameManager::Instance().checkGameType(GameType::Prendak_3D_Shooting_Gun)) {
        if (CoinManager::HasReference()) CoinManager::Instance().save();
    }
}

void Level_Manager_In_Game::RetryGame() {
    auto& scenes = runtime().scenes();
    const std::string name = scenes.active_name();
    engine::log::info("Retry Scene Name: " + name);
    scenes.load(name);
}
