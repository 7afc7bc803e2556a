#include "game/core/flow/level_manager_transition_type.h"

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/services/analytics/ondrel.h"

void LevelManager_TransitionType::enemyDeath() {
    currentEnemiesDeathCount = engine::maths::saturating_add(currentEnemiesDeathCount, 1);
    // The index is 1-based and does not wrap: a level below 1 or beyond the list has no total, so
    // deaths never pass it.
    if (currentLevelIndex <= 0) return;
    const std::size_t index = static_cast<std::size_t>(currentLevelIndex) - 1;
    if (index >= totalEnemiesPerLevel.size()) return;
    // With a total of 3, the first two deaths return here and the third completes the level.
    if (currentEnemiesDeathCount < totalEnemiesPerLevel[index]) return;
    engine::log::info("pass level" + std::to_string(currentLevelIndex));
    level_complete();
}

void LevelManager_TransitionType::level_complete() {
    engine::SaveStore& store = engine::save_store(runtime());
    // The scene name itself is the key of the completed flag, so a replayed level shows its window
    // again without a second report.
    const std::string scene = getCurrentLevel_scene_name();
    if (!store.load(scene, false)) {
        store.save(scene, true);
        if (Ondrel::HasReference()) Ondrel::Instance().CompleteLevel(scene);
    }
    if (level_complete_ui) {
        level_complete_ui->set_active(true);
        if (auto* group = level_complete_ui->get<engine::CanvasGroup>()) {
            group->set_alpha(1.0f);
            group->set_blocks_raycasts(true);
        }
    }
    // Saved at completion rather than on continue, so quitting with the window open resumes at the
    // next level. The last-level test uses currentLevelIndex, while the next name is built from
    // the active scene.
    const std::string next =
        max_level == currentLevelIndex ? std::string("Level_1") : getNextLevel_scene_name();
    store.save(current_level, next);
    engine::log::info("Saved level: " + next);
    if (level_continue_button) level_continue_button->set_interactable(true);
}

std::string LevelManager_TransitionType::getCurrentLevel_scene_name() {
    return runtime().scenes().active_name();
}

std::string LevelManager_TransitionType::getNextLevel_scene_name() {
    const std::string rest = engine::text::replace_all(getCurrentLevel_scene_name(), "Level_", "");
    const auto number = engine::text::parse_int32(rest);
    if (!number) return {};
    return "Level_" + std::to_string(engine::maths::saturating_add(*number, 1));
}
