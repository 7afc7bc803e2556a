#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/core/singleton.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

// The shooter's in-level manager: whether the level was cleared, and its failure and retry.
class Level_Manager_In_Game : public Singleton<Level_Manager_In_Game> {
public:
    int32_t currentLevel = 1;
    // The level has been cleared.
    bool pass_level = false;
    // The creeps to kill; the level clears when the last one listed dies.
    std::vector<engine::Ref<engine::Object>> enemies;
    int32_t totalEnemies = 0;
    int32_t totall_kill = 0;
    // Coins the loot paid in this level.
    int32_t current_level_coin = 0;
    // The coin reward item placed in the last window shown; the double reward reads it.
    engine::Ref<engine::Object> instantiated_coin_item;
    std::string prefix = "Clear enemies;";
    engine::Ref<engine::Text> level_info;

    // Fails the level once: a level that was cleared or has already failed stays as it is.
    void on_level_failed();
    // Plays the active level scene again.
    void RetryGame();
    // Every creep's death reports here, listed or not.
    void OnEnemyDeath(engine::Object& enemy);
    void LevelCleared();
    void on_level_coin_increased(int32_t coins);
    void UpdateEnemyClearStatus();

    bool level_ended() const { return pass_level || level_failed_; }

private:
    bool level_failed_ = false;
};
