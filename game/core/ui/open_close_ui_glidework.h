#pragma once

#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

// Buttons that pop panels open and shut: opening shows the panel and grows it from nothing,
// closing shrinks it away and then hides it.
class Open_Close_Ui_Glidework : public engine::Script {
public:
    struct UIButtonUIElement {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::RectTransform> uiElement;
    };

    float duration = 0.5f;
    engine::Ease openEase = engine::Ease::OutBack;
    engine::Ease closeEase = engine::Ease::InBack;
    std::vector<UIButtonUIElement> openUIControls;
    std::vector<UIButtonUIElement> closeUIControls;

    void OpenUI(engine::RectTransform& element);
    void CloseUI(engine::RectTransform& element);

    void start() override;

private:
    // The open or close under way per element: a new one replaces it, or a close that ends
    // after a later open would hide the panel that was just opened.
    engine::Tween& running_for(engine::RectTransform& element);
    std::vector<std::pair<engine::Ref<engine::RectTransform>, engine::Tween>> running_;
};
