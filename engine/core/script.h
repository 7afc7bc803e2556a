#pragma once

#include "engine/core/component.h"

namespace engine {

class Collider;
struct Collision;
struct MoverHit;
struct PointerEvent;

// A gameplay component: the per-frame, physics, application and pointer hooks on top of the
// component lifecycle. Per-frame hooks run only after start and while active and enabled.
class Script : public Component {
public:
    virtual void update() {}
    virtual void late_update() {}
    virtual void fixed_update() {}

    virtual void on_pause(bool /*paused*/) {}
    virtual void on_focus(bool /*focused*/) {}
    virtual void on_quit() {}

    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}
    virtual void on_collision_enter(const Collision& /*collision*/) {}
    virtual void on_collision_stay(const Collision& /*collision*/) {}
    virtual void on_collision_exit(const Collision& /*collision*/) {}
    // The capsule mover touched something while moving.
    virtual void on_mover_hit(const MoverHit& /*hit*/) {}

    virtual void on_pointer_down(const PointerEvent& /*event*/) {}
    virtual void on_pointer_up(const PointerEvent& /*event*/) {}
    virtual void on_pointer_click(const PointerEvent& /*event*/) {}
    virtual void on_begin_drag(const PointerEvent& /*event*/) {}
    virtual void on_drag(const PointerEvent& /*event*/) {}
    virtual void on_end_drag(const PointerEvent& /*event*/) {}
    virtual void on_pointer_enter(const PointerEvent& /*event*/) {}
    virtual void on_pointer_exit(const PointerEvent& /*event*/) {}
};

}  // namespace engine
