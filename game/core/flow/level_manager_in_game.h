#pragma once

#include <cstdint>

#include "game/core/singleton.h"

// The shooter's in-level manager: whether the level was cleared, and its failure and retry.
class Level_Manager_In_Game : public Singleton<Level_Manager_In_Game> {
public:
    int32_t currentLevel = 1;
    // The level has been cleared.
    bool pass_level = false;

    // Fails the level once: a level that was cleared or has already failed stays as it is.
    void on_level_failed();
    // Plays the active level scene again.
    void RetryGame();

    bool level_ended() const { return pass_level || level_failed_; }

private:
    bool level_failed_ = false;
};
