#pragma once

#include "engine/core/script.h"

// A button that turns active once it has been held for holdTime, until it is let go.
class LongPressHandler : public engine::Script {
public:
    // Seconds.
    float holdTime = 0.0f;
    bool isPointerDown = false;
    float pointerDownTimer = 0.0f;
    bool IsLongPressActive = false;

    void on_pointer_down(const engine::PointerEvent& event) override;
    void on_pointer_up(const engine::PointerEvent& event) override;
    void update() override;

private:
    void Reset();
};
