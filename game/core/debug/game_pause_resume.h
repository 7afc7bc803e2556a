#pragma once

#include "engine/core/script.h"

// Pauses and resumes play: key P toggles, buttons call the two operations.
class GamePauseResume : public engine::Script {
public:
    // What this component last set; other time-scale changes do not update it.
    bool isPaused = false;

    void update() override;

    void PauseGame();
    void ResumeGame();
};
