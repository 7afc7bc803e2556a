#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Object;
}

// A burst of pooled reward icons: each scatters a little from the start anchor, flies to the
// end anchor, clinks, and goes back to its pool a moment later.
class UIObjectMover : public engine::Script {
public:
    engine::Ref<engine::Object> startTransform;
    engine::Ref<engine::Object> endTransform;
    float moveDurationMin = 0.3f;
    float moveDurationMax = 0.8f;
    float scatterDurationMin = 0.2f;
    float scatterDurationMax = 0.5f;
    float disappearDelay = 0.5f;
    std::string uiPoolerTag;
    std::string soundPoolerTag;
    engine::Ref<engine::Object> parentCanvas;
    int32_t numOfObjects = 10;
    float scatterRadiusMin = 1.0f;
    float scatterRadiusMax = 2.0f;
    float scatterSpeedMin = 0.8f;
    float scatterSpeedMax = 1.2f;

    void PlayAnimation();

    void update() override;

private:
    void fly(engine::Object& icon);
};
