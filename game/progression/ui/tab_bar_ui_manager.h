#pragma once

#include <vector>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"

namespace engine {
class Button;
class LayoutElement;
class Object;
}  // namespace engine

// One tab of a tab row.
struct TabBar {
    // Shown only while this tab is selected.
    engine::Ref<engine::Object> tab_bar_content;
    engine::Ref<engine::Button> tabButton;
    // The object whose layout element's flexible width grows when selected.
    engine::Ref<engine::Object> layoutElement;
    float focusValue = 2.0f;
    float unfocusValue = 1.0f;
    engine::Color focusedColor{1.0f};
    engine::Color unfocusedColor{1.0f};
};

// A row of tabs: the selected one widens, takes its colour and shows its
// content; the others narrow and hide theirs. Every selection also refreshes
// the hero upgrade panel.
class TabBarUIManager : public engine::Script {
public:
    std::vector<TabBar> tabBars;
    // Width change rate: with 5 the width arrives after 0.2 s.
    float lerpSpeed = 5.0f;

    void start() override;

    // selectedTabBar is one of tabBars.
    void OnTabSelected(const TabBar& selectedTabBar);

private:
    engine::Routine LerpFlexibleWidth(engine::Ref<engine::LayoutElement> element, float target);
};
