#include "game/core/game_manager.h"

bool GameManager::checkGameType(GameType type) const { return gameType == type; }

void GameManager::reset_level() {}
