#pragma once

#include <bitset>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/maths.h"
#include "engine/input/axis_binding.h"
#include "engine/input/input_event.h"
#include "engine/input/input_feed.h"
#include "engine/input/key.h"
#include "engine/input/pointer_event.h"
#include "engine/input/touch.h"

namespace engine {

class Runtime;

// What the devices did, as a snapshot per frame: taken once at the input phase of the frame
// loop and read by scripts all frame long. Pressed and released flags last exactly that
// frame. Events come from the feed (tests, the runner).
//
// Devices: a device that is absent delivers nothing, so its keys and buttons always read up.
// By default desktop launches have a keyboard and a mouse and mobile ones have neither; every
// launch has a touch screen. Each can be overridden.
class InputState {
public:
    explicit InputState(Runtime& runtime);
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    static InputState& of(Runtime& runtime);

    // Keyboard.
    bool held(Key key) const;
    bool pressed(Key key) const;   // went down this frame
    bool released(Key key) const;  // went up this frame
    bool any_held() const;
    bool any_pressed() const;

    // Mouse.
    bool held(MouseButton button) const;
    bool pressed(MouseButton button) const;
    bool released(MouseButton button) const;
    Vec2 mouse_position() const { return mouse_position_; }
    Vec2 mouse_delta() const { return has_mouse() ? mouse_delta_ : Vec2{0.0f}; }
    float scroll_delta() const { return has_mouse() ? scroll_ : 0.0f; }

    // Touches in the order the fingers came down.
    int touch_count() const { return static_cast<int>(touches_.size()); }
    const std::vector<Touch>& touches() const { return touches_; }
    // The touch at an index of touches(); out of range is an engine::Error.
    const Touch& touch(int index) const;
    const Touch* find_touch(int finger_id) const;

    // Named axes. An unknown name reads 0 and logs an error the first time it is asked for.
    float axis(std::string_view name) const;
    float axis_raw(std::string_view name) const;
    // Adds an axis, or replaces the rules of the one with the same name (keeping its value).
    void define_axis(AxisBinding binding);
    const AxisBinding* find_axis(std::string_view name) const;

    // Devices.
    bool has_keyboard() const;
    bool has_mouse() const;
    bool has_touchscreen() const;
    void set_keyboard_present(bool present) { keyboard_override_ = present; }
    void set_mouse_present(bool present) { mouse_override_ = present; }
    void set_touchscreen_present(bool present) { touch_override_ = present; }

    // The screen that pointer positions are measured on, in whole pixels.
    int screen_width() const { return screen_width_; }
    int screen_height() const { return screen_height_; }
    Vec2 screen_size() const;
    void set_screen_size(int width, int height);

    // Whether a pointer (a finger id, or PointerEvent::kMousePointer) is over an interface
    // element that blocks pointers. The interface module answers through the probe it installs;
    // with no probe, or for a pointer that is not there, the answer is no.
    bool pointer_over_interface(int pointer_id = PointerEvent::kMousePointer) const;
    using InterfaceProbe = std::function<bool(Vec2 screen_position)>;
    void set_interface_probe(InterfaceProbe probe) { probe_ = std::move(probe); }
    // Where a pointer is: the mouse position, or a finger's; nothing when it is not there.
    std::optional<Vec2> pointer_position(int pointer_id) const;

    InputFeed& feed() { return feed_; }

    // Lets go of every key, button and finger at the next input phase (focus lost).
    void release_all();

private:
    struct AxisState {
        AxisBinding binding;
        float value = 0.0f;
        float raw = 0.0f;
    };

    void take_snapshot();
    void apply(const InputEvent& event);
    void apply_touch(const InputEvent& event);
    bool must_wait(const InputEvent& event) const;
    void update_axes(float dt);
    float raw_of(const AxisBinding& binding) const;
    const AxisState* find_axis_state(std::string_view name) const;
    Touch* touch_by_finger(int finger);

    Runtime& runtime_;
    InputFeed feed_;
    std::vector<InputEvent> due_;
    std::vector<InputEvent> waiting_;
    std::vector<int> waiting_fingers_;

    std::bitset<kKeyCount> keys_held_;
    std::bitset<kKeyCount> keys_pressed_;
    std::bitset<kKeyCount> keys_released_;
    std::bitset<kMouseButtonCount> buttons_held_;
    std::bitset<kMouseButtonCount> buttons_pressed_;
    std::bitset<kMouseButtonCount> buttons_released_;
    Vec2 mouse_position_{0.0f};
    Vec2 mouse_delta_{0.0f};
    float scroll_ = 0.0f;
    std::vector<Touch> touches_;
    bool release_all_ = false;

    std::vector<AxisState> axes_;
    mutable std::vector<std::string> unknown_axes_reported_;

    std::optional<bool> keyboard_override_;
    std::optional<bool> mouse_override_;
    std::optional<bool> touch_override_;
    int screen_width_ = 1920;
    int screen_height_ = 1080;
    InterfaceProbe probe_;
};

}  // namespace engine
