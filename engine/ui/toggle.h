#pragma once

#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/ui/selectable.h"

namespace engine {

class Graphic;

// An on/off switch: a click flips it while it is interactable. Its checkmark graphic is
// enabled exactly while it is on.
class Toggle : public Selectable {
public:
    bool is_on() const { return on_; }
    // Raises value_changed when the state changes.
    void set_on(bool on);
    void set_on_silently(bool on);

    Graphic* checkmark() const { return checkmark_.get(); }
    void set_checkmark(Graphic* graphic);

    Signal<bool>& on_value_changed() { return value_changed_; }

    // Flips the toggle as a user click would; false when it is not interactable.
    bool click();

    void on_pointer_click(const PointerEvent& event) override;

private:
    void show();

    bool on_ = false;
    Ref<Graphic> checkmark_;
    Signal<bool> value_changed_;
};

}  // namespace engine
