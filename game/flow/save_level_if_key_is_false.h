#pragma once

#include <string>

#include "engine/core/script.h"

// Records a level's first pass under a key the scene gives.
class Save_Level_If_Key_Is_False : public engine::Script {
public:
    void Save_LevelStatus(const std::string& levelKey);
    // False when nothing was saved under the key.
    bool LoadLevelStatus(const std::string& levelKey);
};
