#include "game/core/flow/level_manager_single_scene_type.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/info_tag.h"
#include "game/services/analytics/ondrel.h"

namespace {

// The death flag of the first listed fighter of a role; false when no fighter has it.
bool role_is_dead(engine::Runtime& runtime, Info_TAG::role role) {
    for (AI_Health* health : runtime.find_all<AI_Health>()) {
        const Info_TAG* tag = health->get<Info_TAG>();
        if (tag && tag->roletype == role) return health->isDead;
    }
    return false;
}

}  // namespace

void LevelManager_Single_Scene_Type::level_complete() {
    if (role_is_dead(runtime(), Info_TAG::role::Player)) return;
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
    if (role_is_dead(runtime(), Info_TAG::role::Enemy)) return;
    if (Ondrel::HasReference()) Ondrel::Instance().FailLevel(std::to_string(currentLevelIndex));
    if (level_faild_ui) level_faild_ui->set_active(true);
}
