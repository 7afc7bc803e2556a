#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/signal.h"
#include "engine/ui/selectable.h"

namespace engine {

// A push button. A left click that goes down and up on it raises its click listeners while it
// is interactable. Listeners run in the order added, over the list as it was when the click
// came: a listener that is let go or added during a click changes only the next click, so one
// listener closing a window cannot rob the ones after it of the click they were shown; the
// same function added twice runs twice.
class Button : public Selectable {
public:
    Button();
    ~Button() override;

    // A listener that lasts as long as the returned connection: a component that may let go of
    // it keeps the connection as a member, and it goes with the component.
    [[nodiscard]] Connection connect(std::function<void()> listener);
    // Bound to a receiver too: never called once the receiver is destroyed.
    [[nodiscard]] Connection connect(const Tracked& receiver, std::function<void()> listener);

    // Wiring for the button's whole life, or the receiver's: nothing to let go of but all at once.
    void add_listener(std::function<void()> listener);
    void add_listener(const Tracked& receiver, std::function<void()> listener);
    void remove_all_listeners();
    std::size_t listener_count() const;

    // Clicks the button as a user would, for tests and the runner: nothing happens unless it
    // is interactable. True when the listeners ran.
    bool click();

    void on_pointer_click(const PointerEvent& event) override;

private:
    struct Listeners;
    // Shared so that a connection outliving the button finds it gone instead of dangling.
    std::shared_ptr<Listeners> listeners_;
};

}  // namespace engine
