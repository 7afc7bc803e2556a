#pragma once

#include "engine/render/display.h"

namespace engine {

class Runtime;

// Hands what a window reports to a launch the way its devices and its host would: keys,
// buttons, pointer position and motion and the wheel to the input feed; focus to the
// application's focus (letting go of everything held when it goes), minimising to its pause;
// a resize to the screen size that cameras, the interface and input read.
//
// With `touch_from_mouse` (mobile launches) the left button is the first finger instead: down,
// moves while held, up, so touch controls can be tried with a mouse.
class WindowInput {
public:
    WindowInput(Runtime& runtime, bool touch_from_mouse);

    void apply(const WindowEvent& event);
    // Whether the window asked to close; the runner then quits as the application would.
    bool close_requested() const { return close_requested_; }
    // The pointer reports motion only while the game locks the cursor.
    void set_pointer_locked(bool locked) { locked_ = locked; }

    static constexpr int kMouseFinger = 0;

private:
    Runtime& runtime_;
    bool touch_from_mouse_;
    bool locked_ = false;
    bool finger_down_ = false;
    bool close_requested_ = false;
};

}  // namespace engine
