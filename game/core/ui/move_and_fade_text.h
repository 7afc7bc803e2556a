#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Text;
}

// The pooled floating text ("UI_Float_Text"): it rises along its own up, fades out, and goes
// back to the pool once it is invisible.
class MoveAndFadeText : public engine::Script {
public:
    float moveSpeed = 1.0f;
    float fadeDuration = 1.0f;
    float elapsedTime = 0.0f;

    void Initialize();

    void on_enable() override;
    void update() override;

private:
    engine::Ref<engine::Text> text_;
};
