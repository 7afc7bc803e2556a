#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "game/combat/ai/level_single_scene_port.h"

namespace engine {
class Button;
class Object;
}  // namespace engine

// The level flow of the game that plays all its levels in one scene: the enemy
// fighter's death completes the level, the player's fighter's death fails it,
// whichever comes first. The next level's index is saved when the player
// continues after a pass.
class LevelManager_Single_Scene_Type
    : public SingletonThrough<LevelManager_Single_Scene_Type, LevelSingleScenePort> {
public:
    static constexpr const char* level_index_key = "level_index";

    engine::Ref<engine::Button> level_continue_button;
    int32_t max_level = 1;
    int32_t currentLevelIndex = 1;
    // Carries a canvas group.
    engine::Ref<engine::Object> level_complete_ui;
    engine::Ref<engine::Object> level_faild_ui;
    // Deaths needed per level; levels beyond the list reuse it from the start.
    std::vector<int32_t> totalEnemiesPerLevel;
    int32_t currentEnemiesDeathCount = 0;
    // The enemy template of each level, the first entry for level 1.
    std::vector<engine::Ref<engine::Object>> enemyPrefabsPerLevel;

    void init_level_manager();
    void LoadLevel();
    void enemyDeath();
    void level_complete() override;
    void level_failed() override;
    void on_pass_level_window_continue();
    void on_level_lose_window_continue();
    void level_manager_resetLevel();
    void hide_level_complete_ui();
    engine::Object* getEnemyPrefabForLevel(int32_t levelIndex) const;
    // 0 (with an error) when the level has no entry.
    int32_t GetCurrentLevelTotalEnemies();
    void on_new_level();

    void update() override;

private:
    // Where the current level's total sits in the list; -1 when it has none.
    int64_t total_position() const;
};
