#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

// Pops a panel in: from nothing to full size with a bounce, fading in with it.
class UIScaleBounce_Up : public engine::Script {
public:
    float duration = 0.42f;
    engine::Ref<engine::RectTransform> uiElement;
    // Its own canvas group when unset.
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void awake() override;
    void PlayBounceAnimation();
};
