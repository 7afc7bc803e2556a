#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "game/core/singleton.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

// Farming (called training in texts) or challenge. The mode changes at once; the panels and the
// field change behind the mode-switch cover, once it fully covers the screen.
class Mode_Manager : public Singleton<Mode_Manager> {
public:
    enum class Mode : int32_t { Farming = 0, Challenge = 1 };

    engine::Ref<engine::Button> switch_challenge_mode_button;
    engine::Ref<engine::Button> switch_traning_mode_button;
    engine::Ref<engine::RectTransform> switch_challenge_mode_ui;
    engine::Ref<engine::RectTransform> switch_traning_mode_ui;
    Mode currentMode = Mode::Farming;

    // Starts the monster stream in the farming mode of the one game that farms from the start.
    void init();
    void switch_to_training_mode();
    void switch_to_challenge_mode();
    // The cover is full: clear the field and swap the panels for the mode now set.
    void handle_switch_model_when_loading();
    Mode getCurrentMode() const { return currentMode; }

private:
    void start_cover();
};
