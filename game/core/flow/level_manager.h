#pragma once

#include <cstdint>

#include "game/core/singleton.h"

// The shooter's level counter: the number of the next level to play, kept under "levelID".
// During play it is the level being played.
class Level_Manager : public Singleton<Level_Manager> {
public:
    // The last level; after it the game starts again at level 1.
    int32_t max_level = 10;
    int32_t levelID = 1;

    void start() override;

    void LoadLevelData();
    void SaveLevelData(int32_t levelid);
};
