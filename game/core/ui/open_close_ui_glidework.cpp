/*
 * Ties buttons to panels and scales a panel up from zero or down to zero on a click. Both
 * directions go through running_for, which keeps one tween handle per panel, so the one that
 * starts later kills the one still under way.
 */
#include "game/core/ui/open_close_ui_glidework.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

void Open_Close_Ui_Glidework::start() {
    for (const UIButtonUIElement& entry : openUIControls) {
        if (!entry.button) continue;
        // The element reference is copied into the listener, so changing the lists after start
        // does not redirect a button.
        entry.button->add_listener(*this, [this, element = entry.uiElement] {
            if (element) OpenUI(*element);
        });
    }
    for (const UIButtonUIElement& entry : closeUIControls) {
        if (!entry.button) continue;
        entry.button->add_listener(*this, [this, element = entry.uiElement] {
            if (element) CloseUI(*element);
        });
    }
}

engine::Tween& Open_Close_Ui_Glidework::running_for(engine::RectTransform& element) {
    // Elements that are gone free their entry.
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](const auto& e) { return !e.first; }),
                   running_.end());
    for (auto& entry : running_)
        if (entry.first.get() == &element) return entry.second;
    // The reference returned points into the vector and holds only until the next call, which may
    // erase entries or grow the list.
    return running_.emplace_back(engine::Ref<engine::RectTransform>(element), engine::Tween{}).second;
}

void Open_Close_Ui_Glidework::OpenUI(engine::RectTransform& element) {
    engine::Tween& running = running_for(element);
    running.kill(false);
    element.object().set_active(true);
    engine::Transform& t = element.transform();
    // Opening restarts from zero even when it interrupts a close, whereas a close shrinks from
    // whatever scale the panel has reached.
    t.set_local_scale(engine::Vec3{0.0f});
    running = engine::tween_scale(t, 1.0f, duration).set_ease(openEase);
}

void Open_Close_Ui_Glidework::CloseUI(engine::RectTransform& element) {
    engine::Tween& running = running_for(element);
    running.kill(false);
    engine::Ref<engine::Object> panel = element.object();
    running =
        engine::tween_scale(element.transform(), 0.0f, duration).set_ease(closeEase).on_complete([panel] {
            if (panel) panel->set_active(false);
        });
}
