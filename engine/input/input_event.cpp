#include "engine/input/input_event.h"

#include <fmt/format.h>

#include "engine/core/text.h"

namespace engine {

InputEvent InputEvent::key_down(Key key) {
    InputEvent e;
    e.kind = InputEventKind::KeyDown;
    e.key = key;
    return e;
}

InputEvent InputEvent::key_up(Key key) {
    InputEvent e;
    e.kind = InputEventKind::KeyUp;
    e.key = key;
    return e;
}

InputEvent InputEvent::button_down(MouseButton button) {
    InputEvent e;
    e.kind = InputEventKind::ButtonDown;
    e.button = button;
    return e;
}

InputEvent InputEvent::button_up(MouseButton button) {
    InputEvent e;
    e.kind = InputEventKind::ButtonUp;
    e.button = button;
    return e;
}

InputEvent InputEvent::mouse_to(Vec2 position) {
    InputEvent e;
    e.kind = InputEventKind::MouseTo;
    e.value = position;
    return e;
}

InputEvent InputEvent::mouse_by(Vec2 delta) {
    InputEvent e;
    e.kind = InputEventKind::MouseBy;
    e.value = delta;
    return e;
}

InputEvent InputEvent::scroll(float notches) {
    InputEvent e;
    e.kind = InputEventKind::Scroll;
    e.value = Vec2{0.0f, notches};
    return e;
}

InputEvent InputEvent::touch_begin(int finger, Vec2 position) {
    InputEvent e;
    e.kind = InputEventKind::TouchBegin;
    e.finger = finger;
    e.value = position;
    return e;
}

InputEvent InputEvent::touch_move(int finger, Vec2 position) {
    InputEvent e;
    e.kind = InputEventKind::TouchMove;
    e.finger = finger;
    e.value = position;
    return e;
}

InputEvent InputEvent::touch_end(int finger) {
    InputEvent e;
    e.kind = InputEventKind::TouchEnd;
    e.finger = finger;
    return e;
}

InputEvent InputEvent::touch_cancel(int finger) {
    InputEvent e;
    e.kind = InputEventKind::TouchCancel;
    e.finger = finger;
    return e;
}

bool InputEvent::is_mouse() const {
    switch (kind) {
        case InputEventKind::ButtonDown:
        case InputEventKind::ButtonUp:
        case InputEventKind::MouseTo:
        case InputEventKind::MouseBy:
        case InputEventKind::Scroll:
            return true;
        default:
            return false;
    }
}

bool InputEvent::is_touch() const {
    switch (kind) {
        case InputEventKind::TouchBegin:
        case InputEventKind::TouchMove:
        case InputEventKind::TouchEnd:
        case InputEventKind::TouchCancel:
            return true;
        default:
            return false;
    }
}

std::string InputEvent::text() const {
    const auto num = [](float v) { return text::float_text(v); };
    switch (kind) {
        case InputEventKind::KeyDown:
            return fmt::format("press {}", key_name(key));
        case InputEventKind::KeyUp:
            return fmt::format("release {}", key_name(key));
        case InputEventKind::ButtonDown:
            return fmt::format("mouse_down {}", button_name(button));
        case InputEventKind::ButtonUp:
            return fmt::format("mouse_up {}", button_name(button));
        case InputEventKind::MouseTo:
            return fmt::format("mouse_to {} {}", num(value.x), num(value.y));
        case InputEventKind::MouseBy:
            return fmt::format("mouse_by {} {}", num(value.x), num(value.y));
        case InputEventKind::Scroll:
            return fmt::format("scroll {}", num(value.y));
        case InputEventKind::TouchBegin:
            return fmt::format("touch_begin {} {} {}", finger, num(value.x), num(value.y));
        case InputEventKind::TouchMove:
            return fmt::format("touch_move {} {} {}", finger, num(value.x), num(value.y));
        case InputEventKind::TouchEnd:
            return fmt::format("touch_end {}", finger);
        case InputEventKind::TouchCancel:
            return fmt::format("touch_cancel {}", finger);
    }
    return "?";
}

}  // namespace engine
