#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/core/singleton.h"

namespace engine {
class Button;
class Object;
}  // namespace engine

// The level flow of the games played one scene per level: every fighter's death counts toward
// the level's total, and reaching it completes the level and saves the next level's scene.
class LevelManager_TransitionType : public Singleton<LevelManager_TransitionType> {
public:
    // The key under which the next level's scene name is saved.
    static constexpr const char* current_level = "current_Level";

    engine::Ref<engine::Button> level_continue_button;
    int32_t max_level = 1;
    // The number in the current level scene's name.
    int32_t currentLevelIndex = 0;
    // Carries a canvas group.
    engine::Ref<engine::Object> level_complete_ui;
    // Deaths needed to pass each level, the first entry for level 1.
    std::vector<int32_t> totalEnemiesPerLevel;
    int32_t currentEnemiesDeathCount = 0;

    void enemyDeath();
    void level_complete();
    std::string getCurrentLevel_scene_name();
    // "Level_" + the next number, or empty when the scene is not a numbered level.
    std::string getNextLevel_scene_name();
};
