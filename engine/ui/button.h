#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/signal.h"
#include "engine/ui/selectable.h"

namespace engine {

// A push button. A left click that goes down and up on it raises its click listeners while it
// is interactable. Listeners run in the order added, over the list as it was when the click
// came (a listener that removes itself or adds another changes only the next click); the same
// function added twice runs twice.
class Button : public Selectable {
public:
    // Returns an id for remove_listener.
    uint64_t add_listener(std::function<void()> listener);
    // Bound to a receiver: never called once the receiver is destroyed.
    uint64_t add_listener(const Tracked& receiver, std::function<void()> listener);
    void remove_listener(uint64_t id);
    void remove_all_listeners();
    std::size_t listener_count() const { return on_click_.size(); }

    // The click signal itself, for scoped connections.
    Signal<>& on_click() { return on_click_; }

    // Clicks the button as a user would, for tests and the runner: nothing happens unless it
    // is interactable. True when the listeners ran.
    bool click();

    void on_pointer_click(const PointerEvent& event) override;

private:
    Signal<> on_click_;
};

}  // namespace engine
