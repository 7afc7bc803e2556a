#include "engine/render/window_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/input_state.h"

using namespace engine;

namespace {

WindowEvent event(WindowEventKind kind) {
    WindowEvent e;
    e.kind = kind;
    return e;
}
WindowEvent key(WindowEventKind kind, Key k) {
    WindowEvent e = event(kind);
    e.key = k;
    return e;
}
WindowEvent button(WindowEventKind kind, MouseButton b, Vec2 at) {
    WindowEvent e = event(kind);
    e.button = b;
    e.position = at;
    return e;
}
WindowEvent moved(Vec2 at, Vec2 motion) {
    WindowEvent e = event(WindowEventKind::PointerMoved);
    e.position = at;
    e.motion = motion;
    return e;
}

// Notes what the host tells the scripts.
class HostLog : public Script {
public:
    std::vector<std::string> lines;
    void on_pause(bool paused) override { lines.push_back(paused ? "pause" : "resume"); }
    void on_focus(bool focused) override { lines.push_back(focused ? "focus" : "blur"); }
};

}  // namespace

TEST(WindowInput, KeysButtonsPointerAndWheelReachInputAsADevicesWould) {
    Runtime rt;
    WindowInput window(rt, false);
    InputState& input = InputState::of(rt);
    window.apply(key(WindowEventKind::KeyDown, Key::W));
    window.apply(moved({100, 50}, {0, 0}));
    window.apply(button(WindowEventKind::ButtonDown, MouseButton::Right, {100, 50}));
    WindowEvent wheel = event(WindowEventKind::Wheel);
    wheel.wheel = 2.0f;
    window.apply(wheel);
    rt.step(0.02);
    EXPECT_TRUE(input.pressed(Key::W));
    EXPECT_TRUE(input.held(MouseButton::Right));
    EXPECT_EQ(input.mouse_position(), Vec2(100, 50));
    EXPECT_FLOAT_EQ(input.scroll_delta(), 2.0f);
    EXPECT_FLOAT_EQ(input.axis_raw("Vertical"), 1.0f);

    // A free cursor is where the window says; a locked one only moves, by its motion.
    window.apply(moved({110, 50}, {10, 0}));
    rt.step(0.02);
    EXPECT_EQ(input.mouse_delta(), Vec2(10, 0));
    window.set_pointer_locked(true);
    window.apply(moved({640, 360}, {4, -3}));
    rt.step(0.02);
    EXPECT_EQ(input.mouse_delta(), Vec2(4, -3));
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 0.4f);

    window.apply(key(WindowEventKind::KeyUp, Key::W));
    rt.step(0.02);
    EXPECT_TRUE(input.released(Key::W));
    EXPECT_FALSE(input.any_held());
}

TEST(WindowInput, OnMobileTheLeftButtonIsTheFirstFinger) {
    Runtime rt(RuntimeSettings{0x5EEDu, {}, Platform::Android});
    WindowInput window(rt, true);
    InputState& input = InputState::of(rt);
    window.apply(button(WindowEventKind::ButtonDown, MouseButton::Left, {200, 100}));
    rt.step(0.02);
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touch(0).finger_id, WindowInput::kMouseFinger);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.touch(0).position, Vec2(200, 100));

    window.apply(moved({260, 100}, {60, 0}));
    rt.step(0.02);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(0).delta, Vec2(60, 0));

    window.apply(button(WindowEventKind::ButtonUp, MouseButton::Left, {260, 100}));
    rt.step(0.02);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    rt.step(0.02);
    EXPECT_EQ(input.touch_count(), 0);
    // A move with the button up is no touch.
    window.apply(moved({300, 100}, {40, 0}));
    rt.step(0.02);
    EXPECT_EQ(input.touch_count(), 0);
}

TEST(WindowInput, FocusMinimiseResizeAndCloseReachTheApplication) {
    Runtime rt;
    auto& log = rt.create_object("Host").add<HostLog>();
    WindowInput window(rt, false);
    InputState& input = InputState::of(rt);
    window.apply(key(WindowEventKind::KeyDown, Key::Space));
    rt.step(0.02);
    ASSERT_TRUE(input.held(Key::Space));

    // Leaving the window lets go of what was held: its key-up goes to another program.
    window.apply(event(WindowEventKind::FocusLost));
    rt.step(0.02);
    EXPECT_FALSE(rt.app().focused());
    EXPECT_FALSE(input.held(Key::Space));
    window.apply(event(WindowEventKind::FocusGained));
    window.apply(event(WindowEventKind::FocusGained));  // told twice, heard once
    window.apply(event(WindowEventKind::Minimised));
    EXPECT_TRUE(rt.app().paused());
    window.apply(event(WindowEventKind::Restored));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"blur", "focus", "pause", "resume"}));

    WindowEvent size = event(WindowEventKind::Resized);
    size.width = 1024;
    size.height = 576;
    window.apply(size);
    EXPECT_EQ(rt.app().screen_width(), 1024);
    EXPECT_EQ(input.screen_height(), 576);

    EXPECT_FALSE(window.close_requested());
    window.apply(event(WindowEventKind::CloseRequested));
    EXPECT_TRUE(window.close_requested());
}
