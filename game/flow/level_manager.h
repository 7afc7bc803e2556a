#pragma once

#include <cstdint>

#include "engine/core/script.h"
#include "game/player/feedback/level_number_port.h"

// The shooter's level counter: the number of the next level to play, kept under "levelID".
// During play it is the level being played.
class Level_Manager : public SingletonThrough<Level_Manager, LevelNumberPort> {
public:
    // The last level; after it the game starts again at level 1.
    int32_t max_level = 10;
    int32_t levelID = 1;

    void start() override;

    void LoadLevelData();
    void SaveLevelData(int32_t levelid);
    // Whether the level is marked as one that reports nothing ("levelID_" + number).
    bool checkLevelDataExist(int32_t levelid) const;
    int32_t current_level_id() const override { return levelID; }
    // Goes to "Level_" + levelID through the scene transition.
    void on_play_button_click();
};

// A play button: it starts the saved level.
class On_Play : public engine::Script {
public:
    void start() override;
};
