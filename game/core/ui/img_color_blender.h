#pragma once

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"

namespace engine {
class Image;
}

// Swings an image's colour back and forth between two colours, without end, while enabled.
class Img_ColorBlender : public engine::Script {
public:
    bool ignore_time_scale = true;
    // Its own image when unset.
    engine::Ref<engine::Image> image;
    engine::Color color1{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color color2{0.0f, 0.0f, 1.0f, 1.0f};
    // Seconds per swing.
    float duration = 2.0f;

    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    engine::Routine swing();
    engine::RoutineHandle swing_;
};
