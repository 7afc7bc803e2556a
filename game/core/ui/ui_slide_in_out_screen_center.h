#pragma once

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class RectTransform;
}

// Slides a window to the middle of the screen and back to where it stood on its first frame.
class UISlide_InOut_Screen_Center : public engine::Script {
public:
    // Windows that pause play need this, or they would freeze on their way in.
    bool ignoreTimeScale = false;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Vec2 originalPosition{0.0f};
    float moveDuration = 0.5f;

    void start() override;
    void update() override;
    void MoveToCenterOfScreen();
    void MoveToOriginalPosition();

private:
    void take_rectangle();
    void move_to(engine::Vec2 target);
    bool taken_ = false;
};
