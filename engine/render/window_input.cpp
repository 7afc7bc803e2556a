#include "engine/render/window_input.h"

#include "engine/core/runtime.h"
#include "engine/input/input_state.h"

namespace engine {

WindowInput::WindowInput(Runtime& runtime, bool touch_from_mouse)
    : runtime_(runtime), touch_from_mouse_(touch_from_mouse) {}

void WindowInput::apply(const WindowEvent& event) {
    InputState& input = InputState::of(runtime_);
    InputFeed& feed = input.feed();
    Application& app = runtime_.app();
    switch (event.kind) {
        case WindowEventKind::KeyDown:
            feed.press(event.key);
            break;
        case WindowEventKind::KeyUp:
            feed.release(event.key);
            break;
        case WindowEventKind::ButtonDown:
            if (touch_from_mouse_ && event.button == MouseButton::Left) {
                if (!finger_down_) feed.touch_begin(kMouseFinger, event.position);
                finger_down_ = true;
                break;
            }
            if (!locked_) feed.mouse_to(event.position);
            feed.press(event.button);
            break;
        case WindowEventKind::ButtonUp:
            if (touch_from_mouse_ && event.button == MouseButton::Left) {
                if (finger_down_) feed.touch_end(kMouseFinger);
                finger_down_ = false;
                break;
            }
            feed.release(event.button);
            break;
        case WindowEventKind::PointerMoved:
            // A locked cursor stays put and only its motion counts; a free one is where it is.
            if (locked_) {
                feed.mouse_by(event.motion);
            } else {
                feed.mouse_to(event.position);
            }
            if (touch_from_mouse_ && finger_down_) feed.touch_move(kMouseFinger, event.position);
            break;
        case WindowEventKind::Wheel:
            feed.scroll(event.wheel);
            break;
        case WindowEventKind::FocusGained:
            if (!app.focused()) app.focus(true);
            break;
        case WindowEventKind::FocusLost:
            // Keys let go while the window was away would otherwise stay held.
            input.release_all();
            finger_down_ = false;
            if (app.focused()) app.focus(false);
            break;
        case WindowEventKind::Minimised:
            if (!app.paused()) app.pause(true);
            break;
        case WindowEventKind::Restored:
            if (app.paused()) app.pause(false);
            break;
        case WindowEventKind::Resized:
            if (event.width > 0 && event.height > 0) {
                app.set_screen_size(event.width, event.height);
                input.set_screen_size(event.width, event.height);
            }
            break;
        case WindowEventKind::CloseRequested:
            close_requested_ = true;
            break;
    }
}

}  // namespace engine
