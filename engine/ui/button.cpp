/*
 * Sends pointer clicks and clicks made from code through the same check in click() before the
 * listeners are raised.
 */
#include "engine/ui/button.h"

namespace engine {

uint64_t Button::add_listener(std::function<void()> listener) { return on_click_.add(std::move(listener)); }

uint64_t Button::add_listener(const Tracked& receiver, std::function<void()> listener) {
    return on_click_.add(receiver, std::move(listener));
}

void Button::remove_listener(uint64_t id) { on_click_.remove(id); }

void Button::remove_all_listeners() { on_click_.clear(); }

bool Button::click() {
    if (!is_interactable()) return false;
    on_click_.emit();
    return true;
}

void Button::on_pointer_click(const PointerEvent& event) {
    // The result is dropped, so a left click on a button that is not interactable passes without
    // effect.
    if (event.button == MouseButton::Left) click();
}

}  // namespace engine
