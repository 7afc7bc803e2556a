#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

// Input laid out over frames, for tests and the runner's scripted play. Frame 0 is the first
// frame whose input phase runs after the script is played; events of one frame apply in the
// order they were added.
//
//   InputScript s;
//   s.at(0).touch_begin(0, {100, 100}).at(3).touch_move(0, {140, 100}).at(4).touch_end(0);
//
// The text form has one event per line, "<frame> <verb> <arguments>", with '#' comments:
//   press <key> | release <key> | tap <key>
//   mouse_down <button> | mouse_up <button> | mouse_to <x> <y> | mouse_by <dx> <dy> | scroll <n>
//   touch_begin <finger> <x> <y> | touch_move <finger> <x> <y> | touch_end <finger> [<x> <y>]
//   touch_cancel <finger>
class InputScript {
public:
    struct Entry {
        int frame = 0;
        InputEvent event;
    };

    // Moves the cursor: the events added next happen on this frame.
    InputScript& at(int frame);
    int cursor() const { return cursor_; }

    InputScript& add(const InputEvent& event);
    InputScript& press(Key key);
    InputScript& release(Key key);
    // Down on the cursor frame, up on the next.
    InputScript& tap(Key key);
    InputScript& press(MouseButton button);
    InputScript& release(MouseButton button);
    InputScript& mouse_to(Vec2 position);
    InputScript& mouse_by(Vec2 delta);
    InputScript& scroll(float notches);
    InputScript& touch_begin(int finger, Vec2 position);
    InputScript& touch_move(int finger, Vec2 position);
    InputScript& touch_end(int finger);
    InputScript& touch_cancel(int finger);
    // A finger down at `from` on the cursor frame, moved in equal steps to reach `to` after
    // `frames` frames, lifted on the frame after that. Leaves the cursor on the lift frame.
    InputScript& swipe(int finger, Vec2 from, Vec2 to, int frames);

    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    // Frames from the first to past the last event.
    int length() const;

    // Nothing on a malformed line; `error` then names the line and what was wrong with it.
    static std::optional<InputScript> parse(std::string_view text, std::string* error = nullptr);
    std::string text() const;

private:
    int cursor_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace engine
