#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Text;
}

// Slows or speeds up play on the mouse wheel, between a standstill and double speed.
class TimeScaleController : public engine::Script {
public:
    float scrollSensitivity = 0.1f;
    engine::Ref<engine::Text> timeScaleText;

    void update() override;
};
