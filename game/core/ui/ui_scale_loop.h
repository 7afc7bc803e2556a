#pragma once

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class RectTransform;
}

// A breathing element: it swells and shrinks around its centre without end.
class UIScaleLoop : public engine::Script {
public:
    engine::Ref<engine::RectTransform> targetUI;
    engine::Vec3 startScale{1.0f, 1.0f, 1.0f};
    engine::Vec3 endScale{1.5f, 1.5f, 1.5f};
    float duration = 1.0f;

    void start() override;
};
