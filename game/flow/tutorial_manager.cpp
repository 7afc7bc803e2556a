#include "game/flow/tutorial_manager.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/store/store_service.h"
#include "engine/ui/image.h"

void Tutorial_Manager::initializeTutorial(const std::string& level) {
    for (const LevelTutorialInfo& info : levelTutorialInfos)
        if (info.levelName == level && !info.showTutorial) return;
    show_dot(!LoadTutorialStatus(tutorialKeyPrefix + level));
}

void Tutorial_Manager::MarkTutorialViewed() {
    show_dot(false);
    SaveTutorialStatus(tutorialKeyPrefix + runtime().scenes().active_name());
}

bool Tutorial_Manager::LoadTutorialStatus(const std::string& key) {
    return engine::save_store(runtime()).load(key, false);
}

void Tutorial_Manager::SaveTutorialStatus(const std::string& key) {
    engine::save_store(runtime()).save(key, true);
}

void Tutorial_Manager::show_dot(bool shown) {
    if (tutoria_dot) tutoria_dot->object().set_active(shown);
}
