#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/core/singleton.h"

namespace engine {
class Image;
}

// The per-level hint dot: shown on a level's load until its tutorial is marked viewed, unless
// the level is listed as one without a tutorial.
class Tutorial_Manager : public Singleton<Tutorial_Manager> {
public:
    struct LevelTutorialInfo {
        std::string levelName;
        bool showTutorial = false;
    };

    engine::Ref<engine::Image> tutoria_dot;
    std::string tutorialKeyPrefix = "Tutorial_";
    std::vector<LevelTutorialInfo> levelTutorialInfos;

    void initializeTutorial(const std::string& level);
    void MarkTutorialViewed();
    bool LoadTutorialStatus(const std::string& key);
    void SaveTutorialStatus(const std::string& key);

private:
    void show_dot(bool shown);
};
