#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Button;
}

// A hidden button for testers: enough taps in a short window kill every creep on the field.
class DebugTrigger : public engine::Script {
public:
    engine::Ref<engine::Button> debugButton;
    int32_t tapCount = 0;
    // Game time of the window's first tap.
    float timer = 0.0f;
    float timeThreshold = 5.0f;
    int32_t tapThreshold = 10;

    void start() override;

    void OnDebugButtonClicked();
    void TriggerDebugMethod();
    void ResetTapCount();
};
