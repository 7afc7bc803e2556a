#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/core/signal.h"

namespace engine {
class Button;
}

// A click punch: each click of the button swells it and lets it settle back to full size.
class ButtonJuice : public engine::Script {
public:
    // Its own button, found on creation.
    engine::Ref<engine::Button> targetButton;
    float scaleFactor = 1.1f;
    float duration = 0.1f;

    void awake() override;
    void start() override;

private:
    void punch();
    engine::Connection listener_;
};
