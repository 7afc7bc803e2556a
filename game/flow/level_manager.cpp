#include "game/flow/level_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "game/flow/transition_to_target_scene.h"

namespace {
constexpr const char* kLevelKey = "levelID";
}

void Level_Manager::start() { LoadLevelData(); }

void Level_Manager::LoadLevelData() {
    engine::SaveStore& store = engine::save_store(runtime());
    if (!store.has(kLevelKey)) return;
    const int32_t saved = store.load(kLevelKey, levelID);
    // The number picks the scene the play button opens: one that is no level of this build would
    // hold the player in the menu on every launch. The store keeps it until a level is passed.
    if (saved >= 1 && saved <= max_level && runtime().scenes().has_scene("Level_" + std::to_string(saved))) {
        levelID = saved;
        return;
    }
    engine::log::warning("Saved \"levelID\" = " + std::to_string(saved) +
                         " names no level; level 1 is played.");
    levelID = 1;
}

void Level_Manager::SaveLevelData(int32_t levelid) { engine::save_store(runtime()).save(kLevelKey, levelid); }

bool Level_Manager::checkLevelDataExist(int32_t levelid) const {
    return engine::save_store(runtime()).has("levelID_" + std::to_string(levelid));
}

void Level_Manager::on_play_button_click() {
    Transition_To_Target_Scene& transition = Transition_To_Target_Scene::Instance();
    // Whatever number was stored, only a scene of the build is ever loaded: the transition
    // refuses any other name.
    transition.target_scene_name = "Level_" + std::to_string(levelID);
    transition.transition();
}

void On_Play::start() {
    if (auto* button = get<engine::Button>())
        button->add_listener(*this, [] { Level_Manager::Instance().on_play_button_click(); });
}
