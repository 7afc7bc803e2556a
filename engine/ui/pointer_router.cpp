/*
 * Keeps one Pointer record per mouse or finger and one Press per button in it, and turns input
 * into hook calls by comparing that state with the new input. For each pointer, process refreshes
 * the hit with look, then runs hover, press, move and release, which find their object with
 * receiver and call its scripts through deliver. The objects found at press time are stored in the
 * Press, so the rest of the gesture goes to them wherever the pointer moves. Pointers not seen in
 * a frame are released as cancelled and dropped.
 */
#include "engine/ui/pointer_router.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/script.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

bool takes(const Script& script, PointerKind kind) {
    const auto* interest = dynamic_cast<const PointerInterest*>(&script);
    // A script without PointerInterest takes every kind, so it stops the upward search in receiver
    // at its object.
    return !interest || interest->takes_pointer(kind);
}

void call(Script& s, PointerKind kind, const PointerEvent& e) {
    switch (kind) {
        case PointerKind::Enter:
            s.on_pointer_enter(e);
            break;
        case PointerKind::Exit:
            s.on_pointer_exit(e);
            break;
        case PointerKind::Down:
            s.on_pointer_down(e);
            break;
        case PointerKind::Up:
            s.on_pointer_up(e);
            break;
        case PointerKind::Click:
            s.on_pointer_click(e);
            break;
        case PointerKind::BeginDrag:
            s.on_begin_drag(e);
            break;
        case PointerKind::Drag:
            s.on_drag(e);
            break;
        case PointerKind::EndDrag:
            s.on_end_drag(e);
            break;
    }
}

}  // namespace

Object* PointerRouter::receiver(Object* element, PointerKind kind) {
    for (Object* o = element; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            const auto* s = dynamic_cast<const Script*>(c.get());
            if (s && s->active_and_enabled() && takes(*s, kind)) return o;
        }
    }
    return nullptr;
}

void PointerRouter::deliver(Object* target, PointerKind kind, const PointerEvent& event) {
    if (!target || !target->active_in_hierarchy()) return;
    // Hooks may add, remove or destroy components; call through handles taken beforehand.
    std::vector<Ref<Script>> scripts;
    for (const auto& c : target->components()) {
        auto* s = dynamic_cast<Script*>(c.get());
        if (s && s->active_and_enabled() && takes(*s, kind)) scripts.emplace_back(s);
    }
    for (auto& ref : scripts) {
        Script* s = ref.get();
        // Checked again because an earlier hook in this loop may have destroyed or disabled this
        // script.
        if (s && s->active_and_enabled()) guarded([&] { call(*s, kind, event); });
    }
}

// Adding a pointer can reallocate the vector and invalidate earlier references, so process
// finishes with one pointer before it fetches the next.
PointerRouter::Pointer& PointerRouter::pointer(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    pointers_.emplace_back();
    pointers_.back().id = id;
    return pointers_.back();
}

Object* PointerRouter::hovered(int pointer_id) const {
    for (const auto& p : pointers_)
        if (p.id == pointer_id) return p.hovered.get();
    return nullptr;
}

Object* PointerRouter::pressed(int pointer_id, MouseButton button) const {
    // Count is one past the last button and would index beyond presses.
    if (button >= MouseButton::Count) return nullptr;
    for (const auto& p : pointers_)
        if (p.id == pointer_id) return p.presses[static_cast<std::size_t>(button)].pressed.get();
    return nullptr;
}

Object* PointerRouter::under(const Pointer& p) const { return p.hit ? p.hit->object.get() : nullptr; }

void PointerRouter::look(Pointer& p, Vec2 position) {
    p.seen = true;
    p.position = position;
    p.hit = ui_.raycast(position);
}

PointerEvent PointerRouter::event_for(const Pointer& p, MouseButton button, Vec2 delta) const {
    const Press& s = p.presses[static_cast<std::size_t>(button)];
    PointerEvent e;
    e.pointer_id = p.id;
    e.button = button;
    e.position = p.position;
    e.delta = delta;
    // With the button up there is no press position, so the current one stands in; hover events
    // for a plain moving mouse take this path.
    e.press_position = s.down ? s.position : p.position;
    e.press_time = s.time;
    e.dragging = s.dragging;
    if (p.hit) {
        e.world_position = p.hit->world_position;
        e.hovered = p.hit->object;
    }
    e.pressed = s.pressed;
    e.dragged = s.dragged;
    e.camera = s.camera;
    return e;
}

void PointerRouter::hover(Pointer& p, Object* over, Vec2 delta) {
    // The Enter search alone picks the hovered object, and Exit later goes to that same object.
    // Moving between two children of one taker therefore sends nothing.
    Object* target = receiver(over, PointerKind::Enter);
    Object* old = p.hovered.get();
    if (target == old) return;
    const PointerEvent e = event_for(p, MouseButton::Left, delta);
    // Stored before the hooks run, so a hook that calls hovered() gets the new object. The event
    // was built once above, so Exit and Enter carry the same data.
    p.hovered.reset(target);
    deliver(old, PointerKind::Exit, e);
    deliver(target, PointerKind::Enter, e);
}

void PointerRouter::leave(Pointer& p, Vec2 delta) {
    Object* old = p.hovered.get();
    p.hovered.reset();
    if (old) deliver(old, PointerKind::Exit, event_for(p, MouseButton::Left, delta));
}

void PointerRouter::press(Pointer& p, MouseButton button, Vec2 delta) {
    Press& s = p.presses[static_cast<std::size_t>(button)];
    // A press still down here had no release; ending it as cancelled gives its objects Up and
    // EndDrag before the record is overwritten, without a click.
    if (s.down) release(p, button, delta, true);
    Object* over = under(p);
    s = Press{};
    s.down = true;
    s.click_allowed = true;
    s.position = p.position;
    s.time = ui_.runtime().unscaled_time();
    Object* down_taker = receiver(over, PointerKind::Down);
    s.clicked.reset(receiver(over, PointerKind::Click));
    // An object that takes clicks but not presses still counts as pressed. deliver filters by
    // kind, so its scripts that do not take Down are not called.
    s.pressed.reset(down_taker ? down_taker : s.clicked.get());
    s.dragged.reset(receiver(over, PointerKind::BeginDrag));
    // Taken once at the press, so the gesture keeps this camera even when the pointer crosses onto
    // another canvas.
    if (p.hit && p.hit->canvas) s.camera.reset(p.hit->canvas->root_canvas().world_camera());
    deliver(s.pressed.get(), PointerKind::Down, event_for(p, button, delta));
}

void PointerRouter::move(Pointer& p, MouseButton button, Vec2 delta) {
    Press& s = p.presses[static_cast<std::size_t>(button)];
    if (!s.down || (delta.x == 0.0f && delta.y == 0.0f)) return;
    // Measured in a straight line from the press, not along the path. At threshold 8, a press at
    // (100, 100) moved to (104, 103) is 5 away and starts nothing; at (106, 108) it is 10 away,
    // and BeginDrag and Drag both go out in this call.
    if (!s.dragging && s.dragged && glm::distance(p.position, s.position) >= threshold_) {
        s.dragging = true;
        // An object that takes both drags and clicks can still be clicked after being dragged.
        if (s.dragged.get() != s.clicked.get()) s.click_allowed = false;
        deliver(s.dragged.get(), PointerKind::BeginDrag, event_for(p, button, delta));
    }
    if (s.dragging) deliver(s.dragged.get(), PointerKind::Drag, event_for(p, button, delta));
}

void PointerRouter::release(Pointer& p, MouseButton button, Vec2 delta, bool cancelled) {
    Press& s = p.presses[static_cast<std::size_t>(button)];
    if (!s.down) return;
    // Built before any hook runs, so Up, Click and EndDrag share one snapshot with the press data
    // and dragging flag intact. The record is cleared last, which lets pressed() still answer
    // inside these hooks.
    const PointerEvent e = event_for(p, button, delta);
    deliver(s.pressed.get(), PointerKind::Up, e);
    if (!cancelled && s.click_allowed && s.clicked &&
        receiver(under(p), PointerKind::Click) == s.clicked.get())
        deliver(s.clicked.get(), PointerKind::Click, e);
    if (s.dragging) deliver(s.dragged.get(), PointerKind::EndDrag, e);
    s = Press{};
}

void PointerRouter::process(const InputState& input) {
    for (auto& p : pointers_) p.seen = false;

    if (input.has_mouse()) {
        // Must be worked out before pointer() adds the record. A mouse that has just appeared then
        // counts as busy and gets its first lookup even if it is still.
        const bool known = std::any_of(pointers_.begin(), pointers_.end(),
                                       [](const Pointer& p) { return p.id == PointerEvent::kMousePointer; });
        Pointer& m = pointer(PointerEvent::kMousePointer);
        const Vec2 delta = input.mouse_delta();
        bool busy = !known || delta != Vec2{0.0f};
        for (std::size_t b = 0; b < kMouseButtonCount; ++b) {
            const auto button = static_cast<MouseButton>(b);
            busy = busy || input.pressed(button) || input.held(button) || input.released(button);
        }
        // A resting mouse is not looked up again every frame: what it is over is refreshed
        // when it moves or a button does something.
        if (!busy) {
            // Without this the sweep at the end would cancel and erase a mouse that is merely
            // resting.
            m.seen = true;
        } else {
            look(m, input.mouse_position());
            hover(m, under(m), delta);
        }
        for (std::size_t b = 0; b < kMouseButtonCount && busy; ++b) {
            const auto button = static_cast<MouseButton>(b);
            // Press, move, release in this order lets a button that went down and up within one
            // frame still produce Down, Up and Click.
            if (input.pressed(button)) press(m, button, delta);
            move(m, button, delta);
            if (input.released(button)) release(m, button, delta, false);
        }
    }

    for (const Touch& t : input.touches()) {
        Pointer& p = pointer(t.finger_id);
        look(p, t.position);
        switch (t.phase) {
            case TouchPhase::Began:
                // Hovering first makes Enter arrive before Down.
                hover(p, under(p), t.delta);
                press(p, MouseButton::Left, t.delta);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                hover(p, under(p), t.delta);
                move(p, MouseButton::Left, t.delta);
                break;
            case TouchPhase::Ended:
                // The last stretch of motion is applied before the release, so it can still start
                // a drag or send a final Drag. The click test then uses the hit just looked up
                // where the finger lifted.
                move(p, MouseButton::Left, t.delta);
                release(p, MouseButton::Left, t.delta, false);
                leave(p, t.delta);
                // Marks the finger for removal below. The sweep's own release and leave find
                // nothing held or hovered by then, so no hook is called twice.
                p.seen = false;
                break;
            case TouchPhase::Cancelled:
                release(p, MouseButton::Left, t.delta, true);
                leave(p, t.delta);
                p.seen = false;
                break;
        }
    }

    // Pointers that went away (a finger lifted, the mouse gone) let go of what they held.
    for (auto& p : pointers_) {
        if (p.seen) continue;
        for (std::size_t b = 0; b < kMouseButtonCount; ++b)
            release(p, static_cast<MouseButton>(b), Vec2{0.0f}, true);
        leave(p, Vec2{0.0f});
    }
    std::erase_if(pointers_, [](const Pointer& p) { return !p.seen; });
}

}  // namespace engine
