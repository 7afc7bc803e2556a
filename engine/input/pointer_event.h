#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/input/key.h"

namespace engine {

// The pointer hooks of Script, one per kind.
enum class PointerKind : uint8_t { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag };

std::string_view pointer_kind_name(PointerKind kind);

// What a pointer hook learns: which pointer, where it is, where it went down, and which
// interface objects it is over, pressing and dragging.
struct PointerEvent {
    static constexpr int kMousePointer = -1;

    int pointer_id = kMousePointer;  // a finger id, or kMousePointer
    MouseButton button = MouseButton::Left;
    Vec2 position{0.0f};  // screen pixels from the bottom-left
    Vec2 delta{0.0f};     // movement since the previous frame
    Vec2 press_position{0.0f};
    double press_time = 0.0;  // unscaled seconds; clicks and drags work at time scale 0
    bool dragging = false;
    // Where the pointer meets the element it is over, in world space.
    Vec3 world_position{0.0f};

    Ref<Object> hovered;  // the element under the pointer now (may be none)
    Ref<Object> pressed;  // the object that took the press
    Ref<Object> dragged;  // the object taking the drag
    // The camera that sees the pressed element's canvas; none for screen-space canvases.
    Ref<Component> camera;

    bool is_mouse() const { return pointer_id == kMousePointer; }
};

// A script that takes only some pointer kinds says so; the kinds it refuses travel on to the
// nearest ancestor that takes them, so a drag that starts on a button inside a scroll view
// scrolls the view. A script without this interface takes every kind.
class PointerInterest {
public:
    virtual ~PointerInterest() = default;
    virtual bool takes_pointer(PointerKind kind) const = 0;
};

}  // namespace engine
