#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/input_script.h"

namespace engine {

// The injection side of input, for tests and the runner. Nothing here changes what scripts
// read until the next input phase of the frame loop takes the events that are due; events
// due in the same frame apply in the order they were given.
class InputFeed {
public:
    // Due at the next input phase, or that many frames after it.
    void push(const InputEvent& event, int frames_later = 0);

    void press(Key key) { push(InputEvent::key_down(key)); }
    void release(Key key) { push(InputEvent::key_up(key)); }
    // Down at the next input phase, up at the one after.
    void tap(Key key);
    void press(MouseButton button) { push(InputEvent::button_down(button)); }
    void release(MouseButton button) { push(InputEvent::button_up(button)); }
    void mouse_to(Vec2 position) { push(InputEvent::mouse_to(position)); }
    void mouse_by(Vec2 delta) { push(InputEvent::mouse_by(delta)); }
    void scroll(float notches) { push(InputEvent::scroll(notches)); }
    void touch_begin(int finger, Vec2 position) { push(InputEvent::touch_begin(finger, position)); }
    void touch_move(int finger, Vec2 position) { push(InputEvent::touch_move(finger, position)); }
    void touch_end(int finger) { push(InputEvent::touch_end(finger)); }
    void touch_cancel(int finger) { push(InputEvent::touch_cancel(finger)); }

    // Frame 0 of the script is the next input phase.
    void play(const InputScript& script);

    std::size_t pending() const { return pending_.size(); }
    void clear() { pending_.clear(); }

    // Used by the input phase: moves the events due by `frame` into `out`, in order.
    void take_due(uint64_t frame, std::vector<InputEvent>& out);
    // Events the phase could not apply yet go first in the next frame, in their order.
    void defer(const std::vector<InputEvent>& events, uint64_t next_frame);

private:
    struct Pending {
        uint64_t due;
        InputEvent event;
    };
    uint64_t next_due(int frames_later) const;

    std::vector<Pending> pending_;
    uint64_t last_taken_frame_ = 0;
};

}  // namespace engine
