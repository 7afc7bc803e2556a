#pragma once

#include <cstdint>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class RectTransform;
}

// Slides a panel a fixed distance off toward one side and back to where it stood on creation.
class UISlide_InOut : public engine::Script {
public:
    enum class SlideDirection : int32_t { Top = 0, Bottom = 1, Left = 2, Right = 3 };

    bool ignoreTimeScale = false;
    SlideDirection direction = SlideDirection::Top;
    float moveDistance = 500.0f;
    float duration = 1.0f;
    // Its own rectangle, taken on creation.
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Vec2 originalPosition{0.0f};

    // Always measured from the origin, so repeated calls do not add up.
    void SlideTo();
    void SlideBack();

    void awake() override;
    void update() override;

private:
    void move_to(engine::Vec2 target);
};
