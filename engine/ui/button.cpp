#include "engine/ui/button.h"

#include <cstdint>
#include <utility>

namespace engine {

// A connection normally stops its handler at once, even within a raise under way. A button's
// connections end the way an unscoped removal does instead, after the click under way: the
// click runs over the list as it was when it came.
struct Button::Listeners final : detail::SignalCore {
    Signal<> clicked;
    void disconnect(uint64_t id, bool /*drop_now*/) override { clicked.remove(id); }
};

Button::Button() : listeners_(std::make_shared<Listeners>()) {}

Button::~Button() = default;

Connection Button::connect(std::function<void()> listener) {
    return Connection(listeners_, listeners_->clicked.add(std::move(listener)));
}

Connection Button::connect(const Tracked& receiver, std::function<void()> listener) {
    return Connection(listeners_, listeners_->clicked.add(receiver, std::move(listener)));
}

void Button::add_listener(std::function<void()> listener) { listeners_->clicked.add(std::move(listener)); }

void Button::add_listener(const Tracked& receiver, std::function<void()> listener) {
    listeners_->clicked.add(receiver, std::move(listener));
}

void Button::remove_all_listeners() { listeners_->clicked.clear(); }

std::size_t Button::listener_count() const { return listeners_->clicked.size(); }

bool Button::click() {
    if (!is_interactable()) return false;
    listeners_->clicked.emit();
    return true;
}

void Button::on_pointer_click(const PointerEvent& event) {
    // The result is dropped, so a left click on a button that is not interactable passes without
    // effect.
    if (event.button == MouseButton::Left) click();
}

}  // namespace engine
