/*
 * Keeps an on/off state and mirrors it in the checkmark's enabled flag. User clicks pass the
 * interactable check in click, then join code changes in set_on, which updates the checkmark
 * before raising the signal.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace engine {

void Toggle::set_on(bool on) {
    if (on_ == on) return;
    set_on_silently(on);
    value_changed_.emit(on_);
}

void Toggle::set_on_silently(bool on) {
    on_ = on;
    show();
}

void Toggle::set_checkmark(Graphic* graphic) {
    checkmark_.reset(graphic);
    show();
}

void Toggle::show() {
    if (Graphic* mark = checkmark_.get()) mark->set_enabled(on_);
}

bool Toggle::click() {
    if (!is_interactable()) return false;
    set_on(!on_);
    return true;
}

void Toggle::on_pointer_click(const PointerEvent& event) {
    if (event.button == MouseButton::Left) click();
}

}  // namespace engine
