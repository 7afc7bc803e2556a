#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/input/pointer_event.h"

namespace engine {

class Graphic;

// Base of the widgets a pointer works: buttons, toggles, sliders. It takes hover, press and
// click; drags pass on to what lies behind it (a scroll view), unless a widget wants them.
class Selectable : public Script, public PointerInterest {
public:
    bool interactable() const { return interactable_; }
    void set_interactable(bool on) { interactable_ = on; }
    // Its own flag, enabled on an active object, and no canvas group above holding it back.
    bool is_interactable() const;

    // The graphic that shows the widget's state (a button's background image).
    Graphic* target_graphic() const { return target_graphic_.get(); }
    void set_target_graphic(Graphic* graphic);

    bool hovered() const { return hovered_; }
    bool held_down() const { return held_down_; }

    bool takes_pointer(PointerKind kind) const override;
    void on_pointer_enter(const PointerEvent& event) override;
    void on_pointer_exit(const PointerEvent& event) override;
    void on_pointer_down(const PointerEvent& event) override;
    void on_pointer_up(const PointerEvent& event) override;
    void on_disable() override;

private:
    bool interactable_ = true;
    bool hovered_ = false;
    bool held_down_ = false;
    Ref<Graphic> target_graphic_;
};

}  // namespace engine
