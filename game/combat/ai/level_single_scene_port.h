#pragma once

#include <string>

#include "game/core/singleton.h"

// What a fighter's death may tell the hero-fight game's level: the player-role fighter fails it,
// any other tagged fighter completes it.
// Lower layers find the one manager derived from it through this port (see SingletonThrough).
class LevelSingleScenePort : public Singleton<LevelSingleScenePort> {
public:
    virtual void level_complete() = 0;
    virtual void level_failed() = 0;

    static std::string singleton_name() { return "LevelManager_Single_Scene_Type"; }

protected:
    LevelSingleScenePort() = default;
};
