#pragma once

#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/input/key.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/ui_hit.h"

namespace engine {

class InputState;
class Object;
class Script;
class UiSystem;

// Turns each frame's mouse and touches into pointer hooks on interface objects.
//
// An event goes to one object: the element under the pointer, or its nearest ancestor with an
// enabled script that takes that kind (see PointerInterest), and there to each such script.
// - enter/exit when the object the pointer is over changes (a finger is over something only
//   while it is down; a resting mouse is looked up again once it moves or a button acts);
// - down to the object that takes presses, at the press; up to that same object at release;
// - click at release, when the pointer is still over the object that takes clicks and no drag
//   of some other object began meanwhile;
// - begin drag once a pressed pointer has moved drag_threshold pixels from where it went down,
//   then drag on every move, end drag at release, all to the object that takes drags.
// A cancelled touch gets up and end drag, never a click. Everything runs on real time, so the
// interface works at time scale 0.
class PointerRouter {
public:
    explicit PointerRouter(UiSystem& ui) : ui_(ui) {}

    void process(const InputState& input);

    float drag_threshold() const { return threshold_; }
    void set_drag_threshold(float pixels) { threshold_ = pixels < 0.0f ? 0.0f : pixels; }

    Object* hovered(int pointer_id) const;
    Object* pressed(int pointer_id, MouseButton button) const;

    // The object that takes `kind` for an element, if any.
    static Object* receiver(Object* element, PointerKind kind);
    // Calls the hook of `kind` on each enabled script of the object that takes it.
    static void deliver(Object* target, PointerKind kind, const PointerEvent& event);

private:
    struct Press {
        bool down = false;
        bool dragging = false;
        bool click_allowed = false;
        Vec2 position{0.0f};
        double time = 0.0;
        Ref<Object> pressed;
        Ref<Object> clicked;
        Ref<Object> dragged;
        Ref<Component> camera;
    };
    struct Pointer {
        int id = PointerEvent::kMousePointer;
        bool seen = false;
        Vec2 position{0.0f};
        std::optional<UiHit> hit;
        Ref<Object> hovered;
        Press presses[kMouseButtonCount];
    };

    Pointer& pointer(int id);
    void look(Pointer& p, Vec2 position);
    void hover(Pointer& p, Object* over, Vec2 delta);
    void press(Pointer& p, MouseButton button, Vec2 delta);
    void move(Pointer& p, MouseButton button, Vec2 delta);
    void release(Pointer& p, MouseButton button, Vec2 delta, bool cancelled);
    void leave(Pointer& p, Vec2 delta);
    PointerEvent event_for(const Pointer& p, MouseButton button, Vec2 delta) const;
    Object* under(const Pointer& p) const;

    UiSystem& ui_;
    std::vector<Pointer> pointers_;
    float threshold_ = 8.0f;
};

}  // namespace engine
