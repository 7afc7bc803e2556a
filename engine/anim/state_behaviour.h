#pragma once

namespace engine {

class Animator;
class StateView;

// Code attached to a controller state. Each animator makes its own instances, so a behaviour
// may keep per-animator fields. Calls come from the animation phase: on_enter on the first
// update of the state (or of the transition into it), on_tick every update while it plays,
// on_exit when the animator leaves it. An exception ends only that call.
class StateBehaviour {
public:
    virtual ~StateBehaviour();

    virtual void on_enter(Animator& /*animator*/, const StateView& /*state*/, int /*layer*/) {}
    virtual void on_tick(Animator& /*animator*/, const StateView& /*state*/, int /*layer*/) {}
    virtual void on_exit(Animator& /*animator*/, const StateView& /*state*/, int /*layer*/) {}
};

}  // namespace engine
