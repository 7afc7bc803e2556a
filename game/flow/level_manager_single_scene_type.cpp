#include "game/flow/level_manager_single_scene_type.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/combat/spawn/ui_controll_hf.h"
#include "game/flow/game_manager.h"
#include "game/services/analytics/ondrel.h"

void LevelManager_Single_Scene_Type::init_level_manager() { LoadLevel(); }

void LevelManager_Single_Scene_Type::LoadLevel() {
    engine::SaveStore& store = engine::save_store(runtime());
    if (store.has(level_index_key)) {
        currentLevelIndex = store.load(level_index_key, int32_t{1});
        // The index picks the level's rival and the record its pass is kept under: one past the
        // levels there are would record passes of levels that do not exist. The store keeps it
        // until a level is passed.
        if (currentLevelIndex < 1 || currentLevelIndex > max_level) {
            engine::log::warning("Saved \"" + std::string(level_index_key) + "\" = " +
                                 std::to_string(currentLevelIndex) + " names no level; level 1 is played.");
            currentLevelIndex = 1;
        }
        engine::log::info("Loaded level index: " + std::to_string(currentLevelIndex));
        return;
    }
    currentLevelIndex = 1;
    engine::log::info("No saved level data found. Defaulting to level 1.");
}

int64_t LevelManager_Single_Scene_Type::total_position() const {
    if (totalEnemiesPerLevel.empty()) return -1;
    // Truncating remainder: a level index of 0 or below gives a negative
    // position.
    const int64_t position =
        (static_cast<int64_t>(currentLevelIndex) - 1) % static_cast<int64_t>(totalEnemiesPerLevel.size());
    return position < 0 ? -1 : position;
}

void LevelManager_Single_Scene_Type::enemyDeath() {
    currentEnemiesDeathCount = engine::maths::saturating_add(currentEnemiesDeathCount, 1);
    const int64_t position = total_position();
    if (position < 0) return;
    if (currentEnemiesDeathCount >= totalEnemiesPerLevel[static_cast<std::size_t>(position)])
        level_complete();
}

int32_t LevelManager_Single_Scene_Type::GetCurrentLevelTotalEnemies() {
    const int64_t position = total_position();
    if (position < 0) {
        engine::log::error("Current level index is out of range!");
        return 0;
    }
    return totalEnemiesPerLevel[static_cast<std::size_t>(position)];
}

void LevelManager_Single_Scene_Type::level_complete() {
    if (GameManager::Instance().check_is_role_dead(Info_TAG::role::Player)) return;
    engine::SaveStore& store = engine::save_store(runtime());
    const std::string key = "level_completed_" + std::to_string(currentLevelIndex);
    if (!store.load(key, false)) {
        store.save(key, true);
        if (Ondrel::HasReference()) Ondrel::Instance().CompleteLevel(std::to_string(currentLevelIndex));
    }
    if (level_complete_ui) {
        level_complete_ui->set_active(true);
        if (auto* group = level_complete_ui->get<engine::CanvasGroup>()) {
            group->set_alpha(1.0f);
            group->set_blocks_raycasts(true);
        }
    }
    if (level_continue_button) level_continue_button->set_interactable(true);
}

void LevelManager_Single_Scene_Type::level_failed() {
    if (GameManager::Instance().check_is_role_dead(Info_TAG::role::Enemy)) return;
    if (Ondrel::HasReference()) Ondrel::Instance().FailLevel(std::to_string(currentLevelIndex));
    if (level_faild_ui) level_faild_ui->set_active(true);
}

void LevelManager_Single_Scene_Type::on_pass_level_window_continue() {
    if (level_continue_button) level_continue_button->set_interactable(false);
    const int32_t next = engine::maths::saturating_add(currentLevelIndex, 1);
    currentLevelIndex = next > max_level ? 1 : next;
    engine::save_store(runtime()).save(level_index_key, currentLevelIndex);
    engine::log::info("Saved level index: " + std::to_string(currentLevelIndex));
    currentEnemiesDeathCount = 0;
    if (level_complete_ui) level_complete_ui->set_active(false);
    UI_Controll_HF::Instance().set_on_level_pass_continue_ui();
}

void LevelManager_Single_Scene_Type::on_level_lose_window_continue() {
    if (level_faild_ui) level_faild_ui->set_active(false);
}

void LevelManager_Single_Scene_Type::level_manager_resetLevel() {
    currentEnemiesDeathCount = 0;
    if (level_complete_ui) level_complete_ui->set_active(false);
}

void LevelManager_Single_Scene_Type::hide_level_complete_ui() {
    if (level_complete_ui) level_complete_ui->set_active(false);
}

engine::Object* LevelManager_Single_Scene_Type::getEnemyPrefabForLevel(int32_t levelIndex) const {
    const int64_t index = static_cast<int64_t>(levelIndex) - 1;
    if (index < 0 || index >= static_cast<int64_t>(enemyPrefabsPerLevel.size())) return nullptr;
    return enemyPrefabsPerLevel[static_cast<std::size_t>(index)].get();
}

void LevelManager_Single_Scene_Type::on_new_level() {}

void LevelManager_Single_Scene_Type::update() {
    if (!engine::InputState::of(runtime()).pressed(engine::Key::P)) return;
    currentEnemiesDeathCount = GetCurrentLevelTotalEnemies();
    enemyDeath();
}
