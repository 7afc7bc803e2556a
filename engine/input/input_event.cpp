/*
 * Builds input events and writes them out as script lines. Each factory sets the kind and just the
 * fields that kind uses, and the rest keep their defaults. Readers therefore have to look at the
 * kind first, as text() does, before trusting any other field.
 */
#include "engine/input/input_event.h"

#include <fmt/format.h>

#include "engine/core/text.h"

namespace engine {

// The button still reads Left and the finger 0 here; these are defaults, not input.
InputEvent InputEvent::key_down(Key key) { return InputEvent{.kind = InputEventKind::KeyDown, .key = key}; }

InputEvent InputEvent::key_up(Key key) { return InputEvent{.kind = InputEventKind::KeyUp, .key = key}; }

InputEvent InputEvent::button_down(MouseButton button) {
    return InputEvent{.kind = InputEventKind::ButtonDown, .button = button};
}

InputEvent InputEvent::button_up(MouseButton button) {
    return InputEvent{.kind = InputEventKind::ButtonUp, .button = button};
}

InputEvent InputEvent::mouse_to(Vec2 position) {
    return InputEvent{.kind = InputEventKind::MouseTo, .value = position};
}

InputEvent InputEvent::mouse_by(Vec2 delta) {
    return InputEvent{.kind = InputEventKind::MouseBy, .value = delta};
}

// Notches go in y with x left at 0, and text() reads them back from y.
InputEvent InputEvent::scroll(float notches) {
    return InputEvent{.kind = InputEventKind::Scroll, .value = Vec2{0.0f, notches}};
}

InputEvent InputEvent::touch_begin(int finger, Vec2 position) {
    return InputEvent{.kind = InputEventKind::TouchBegin, .finger = finger, .value = position};
}

InputEvent InputEvent::touch_move(int finger, Vec2 position) {
    return InputEvent{.kind = InputEventKind::TouchMove, .finger = finger, .value = position};
}

// No position is taken, so value stays (0, 0) and does not say where the finger lifted.
InputEvent InputEvent::touch_end(int finger) {
    return InputEvent{.kind = InputEventKind::TouchEnd, .finger = finger};
}

InputEvent InputEvent::touch_cancel(int finger) {
    return InputEvent{.kind = InputEventKind::TouchCancel, .finger = finger};
}

// Together with is_key() and is_touch() this splits the kinds into three groups without overlap. A
// new kind falls to the default and belongs to no group until it is listed.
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
    // Shortest exact form, so a coordinate such as 87.5 is written without padding and reads back
    // as the same float.
    const auto num = [](float v) { return text::float_text(v); };
    // Has no default case, which lets compilers that check enum switches point out a kind without
    // a line form.
    switch (kind) {
        case InputEventKind::KeyDown:
            return fmt::format("press {}", key_name(key));
        case InputEventKind::KeyUp:
            return fmt::format("release {}", key_name(key));
        case InputEventKind::ButtonDown:
            return fmt::format("mouse_down {}", button_name(button));
        case InputEventKind::ButtonUp:
            return fmt::format("mouse_up {}", button_name(button));
        // Absolute and relative moves share the value field, so the leading word is what tells
        // them apart.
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
    // Reached only when kind holds a value outside the enumerators.
    return "?";
}

}  // namespace engine
