#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "game/core/singleton.h"

namespace engine {
class Button;
class Object;
}  // namespace engine

// The level flow of the game that plays all its levels in one scene: the enemy fighter's death
// completes the level, the player's fighter's death fails it, whichever comes first.
class LevelManager_Single_Scene_Type : public Singleton<LevelManager_Single_Scene_Type> {
public:
    engine::Ref<engine::Button> level_continue_button;
    int32_t max_level = 1;
    int32_t currentLevelIndex = 1;
    // Carries a canvas group.
    engine::Ref<engine::Object> level_complete_ui;
    engine::Ref<engine::Object> level_faild_ui;
    std::vector<int32_t> totalEnemiesPerLevel;
    int32_t currentEnemiesDeathCount = 0;

    void level_complete();
    void level_failed();
};
