#include "game/core/debug/game_pause_resume.h"

#include "engine/core/runtime.h"
#include "engine/input/input_state.h"

void GamePauseResume::update() {
    if (!engine::InputState::of(runtime()).pressed(engine::Key::P)) return;
    if (isPaused)
        ResumeGame();
    else
        PauseGame();
}

void GamePauseResume::PauseGame() {
    runtime().set_time_scale(0.0f);
    isPaused = true;
}

void GamePauseResume::ResumeGame() {
    runtime().set_time_scale(1.0f);
    isPaused = false;
}
