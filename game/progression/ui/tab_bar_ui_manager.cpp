#include "game/progression/ui/tab_bar_ui_manager.h"

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "game/progression/heroes/hero_upgrade_skill_manager.h"

void TabBarUIManager::start() {
    for (std::size_t i = 0; i < tabBars.size(); ++i) {
        if (!tabBars[i].tabButton) continue;
        // By index: the list may grow and move its records after the listener is
        // added.
        tabBars[i].tabButton->add_listener(*this, [this, i] {
            if (i < tabBars.size()) OnTabSelected(tabBars[i]);
        });
    }
}

void TabBarUIManager::OnTabSelected(const TabBar& selectedTabBar) {
    stop_all_routines();
    for (TabBar& tab : tabBars) {
        const bool selected = &tab == &selectedTabBar;
        engine::LayoutElement* element =
            tab.layoutElement ? tab.layoutElement->get<engine::LayoutElement>() : nullptr;
        if (element) {
            // Every other tab narrows to the selected tab's unfocused width, not its
            // own.
            start_routine(LerpFlexibleWidth(
                element, selected ? selectedTabBar.focusValue : selectedTabBar.unfocusValue));
            engine::Image* image = tab.tabButton ? tab.tabButton->get<engine::Image>() : nullptr;
            if (image) image->set_color(selected ? selectedTabBar.focusedColor : tab.unfocusedColor);
        }
        if (tab.tab_bar_content) tab.tab_bar_content->set_active(selected);
    }
    Hero_Upgrade_Skill_Manager::Instance().update_SelectedHeroData();
}

engine::Routine TabBarUIManager::LerpFlexibleWidth(engine::Ref<engine::LayoutElement> element, float target) {
    const float start = element->flexible_width();
    float elapsed = 0.0f;
    while (elapsed < 1.0f) {
        if (!element) co_return;
        element->set_flexible_width(start + engine::maths::clamp01(elapsed * lerpSpeed) * (target - start));
        elapsed += runtime().delta_time();
        co_await engine::NextFrame{};
    }
    if (element) element->set_flexible_width(target);
}
