#pragma once

#include <cstdint>
#include <string>

#include "engine/core/maths.h"
#include "engine/input/key.h"

namespace engine {

enum class InputEventKind : uint8_t {
    KeyDown,
    KeyUp,
    ButtonDown,
    ButtonUp,
    MouseTo,  // absolute position
    MouseBy,  // relative move (a locked cursor still moves this way)
    Scroll,   // wheel notches, positive away from the user
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
};

// One thing a device did, as tests and the runner inject it.
struct InputEvent {
    InputEventKind kind = InputEventKind::KeyDown;
    Key key = Key::A;
    MouseButton button = MouseButton::Left;
    int finger = 0;
    Vec2 value{0.0f};  // position, move or scroll, by kind

    static InputEvent key_down(Key key);
    static InputEvent key_up(Key key);
    static InputEvent button_down(MouseButton button);
    static InputEvent button_up(MouseButton button);
    static InputEvent mouse_to(Vec2 position);
    static InputEvent mouse_by(Vec2 delta);
    static InputEvent scroll(float notches);
    static InputEvent touch_begin(int finger, Vec2 position);
    static InputEvent touch_move(int finger, Vec2 position);
    static InputEvent touch_end(int finger);
    static InputEvent touch_cancel(int finger);

    bool is_key() const { return kind == InputEventKind::KeyDown || kind == InputEventKind::KeyUp; }
    bool is_mouse() const;
    bool is_touch() const;

    // The input-script line form without its frame ("press Space", "touch_begin 0 10 20").
    std::string text() const;
};

}  // namespace engine
