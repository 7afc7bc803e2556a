#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"

namespace engine {
class Text;
}

// Pulses a text between transparent and opaque, keeping its colour.
class TextFader : public engine::Script {
public:
    // Its own text when unset.
    engine::Ref<engine::Text> text;
    float fadeDuration = 1.5f;
    float startDelay = 0.5f;

    void start() override;

private:
    engine::Routine pulse();
    engine::Routine fade_to(float target);
};
