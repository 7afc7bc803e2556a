/*
 * Tests the per-frame snapshot of keys, mouse buttons and devices. Events go into a feed and wait
 * there until a step applies them; the snapshot then answers whether something is held and whether
 * it went down or up in that frame. Feeding, stepping and reading must come in that order. The
 * device tests check which input gets through on each platform, and the last one checks key and
 * button names.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/input/input_state.h"

using namespace engine;

namespace {

// The three answers for one key in one frame. Held is a lasting state, while pressed and released
// are edges that show in a single frame.
struct KeyFrame {
    bool held, pressed, released;
};

KeyFrame read(const InputState& in, Key key) { return {in.held(key), in.pressed(key), in.released(key)}; }

// The frame number only labels a failure; it plays no part in the comparison.
void expect_frame(const KeyFrame& got, const KeyFrame& want, int frame) {
    EXPECT_EQ(got.held, want.held) << "held, frame " << frame;
    EXPECT_EQ(got.pressed, want.pressed) << "pressed, frame " << frame;
    EXPECT_EQ(got.released, want.released) << "released, frame " << frame;
}

}  // namespace

TEST(Keys, PressedAndReleasedLastExactlyOneFrame) {
    Runtime rt;
    auto& in = InputState::of(rt);
    in.feed().press(Key::Space);
    rt.step(0.016);
    expect_frame(read(in, Key::Space), {true, true, false}, 1);
    rt.step(0.016);
    expect_frame(read(in, Key::Space), {true, false, false}, 2);
    in.feed().release(Key::Space);
    rt.step(0.016);
    expect_frame(read(in, Key::Space), {false, false, true}, 3);
    rt.step(0.016);
    expect_frame(read(in, Key::Space), {false, false, false}, 4);
    EXPECT_FALSE(in.held(Key::A));
}

TEST(Keys, InjectedEventsWaitForTheInputPhase) {
    // A script reads the snapshot during update; events fed before the step reach it that
    // frame, events fed during update only the next one.
    struct Reader : Script {
        std::vector<bool> seen;
        void update() override {
            auto& in = InputState::of(runtime());
            seen.push_back(in.pressed(Key::P));
            // Feeds the press once only, during the first update. It shows as pressed in the
            // second, and in the third the key is still down but no longer newly pressed, giving
            // false, true, false.
            if (seen.size() == 1) in.feed().press(Key::P);
        }
    };
    Runtime rt;
    auto& reader = rt.create_object("reader").add<Reader>();
    rt.run_frames(3);
    EXPECT_EQ(reader.seen, (std::vector<bool>{false, true, false}));
}

TEST(Keys, PressAndReleaseInOneFrameShowBothEdges) {
    Runtime rt;
    auto& in = InputState::of(rt);
    in.feed().press(Key::R);
    in.feed().release(Key::R);
    rt.step(0.016);
    // The key ends the frame up, yet both edges show, so a press shorter than a frame is not lost.
    expect_frame(read(in, Key::R), {false, true, true}, 1);
}

TEST(Keys, TapGoesDownThenUpOnTheNextFrame) {
    Runtime rt;
    auto& in = InputState::of(rt);
    // Spreads the press and release over two frames, so held is true for one frame, unlike feeding
    // both at once.
    in.feed().tap(Key::L);
    rt.step(0.016);
    expect_frame(read(in, Key::L), {true, true, false}, 1);
    rt.step(0.016);
    expect_frame(read(in, Key::L), {false, false, true}, 2);
}

TEST(Keys, RepeatedPressWhileHeldIsNotANewPress) {
    Runtime rt;
    auto& in = InputState::of(rt);
    in.feed().press(Key::W);
    rt.step(0.016);
    // Such as a key repeat from the system: the key is already down, so no new edge may appear.
    in.feed().press(Key::W);
    rt.step(0.016);
    expect_frame(read(in, Key::W), {true, false, false}, 2);
}

TEST(Keys, MouseButtonsFollowTheSameEdges) {
    Runtime rt;
    auto& in = InputState::of(rt);
    in.feed().press(MouseButton::Right);
    rt.step(0.016);
    EXPECT_TRUE(in.pressed(MouseButton::Right));
    EXPECT_TRUE(in.held(MouseButton::Right));
    EXPECT_FALSE(in.held(MouseButton::Left));
    rt.step(0.016);
    EXPECT_FALSE(in.pressed(MouseButton::Right));
    in.feed().release(MouseButton::Right);
    rt.step(0.016);
    EXPECT_TRUE(in.released(MouseButton::Right));
    EXPECT_FALSE(in.held(MouseButton::Right));
}

TEST(Keys, MouseDeltaIsThisFramesMovement) {
    Runtime rt;
    auto& in = InputState::of(rt);
    in.feed().mouse_to({100.0f, 50.0f});
    in.feed().mouse_by({5.0f, -2.0f});
    rt.step(0.016);
    // The relative move adds to the absolute one fed before it: (100 + 5, 50 - 2).
    EXPECT_EQ(in.mouse_position(), Vec2(105.0f, 48.0f));
    // The pointer started at (0, 0), so the first delta equals the whole position.
    EXPECT_EQ(in.mouse_delta(), Vec2(105.0f, 48.0f));
    rt.step(0.016);
    // With nothing fed, the delta returns to zero while the position stays.
    EXPECT_EQ(in.mouse_delta(), Vec2(0.0f));
    EXPECT_EQ(in.mouse_position(), Vec2(105.0f, 48.0f));
}

TEST(Devices, DesktopHasKeyboardAndMouseMobileHasNeither) {
    const struct {
        Platform platform;
        bool keyboard_and_mouse;
    } cases[] = {{Platform::Desktop, true}, {Platform::Android, false}, {Platform::IPhone, false}};
    for (const auto& c : cases) {
        RuntimeSettings settings;
        settings.platform = c.platform;
        Runtime rt(settings);
        auto& in = InputState::of(rt);
        EXPECT_EQ(in.has_keyboard(), c.keyboard_and_mouse);
        EXPECT_EQ(in.has_mouse(), c.keyboard_and_mouse);
        EXPECT_TRUE(in.has_touchscreen());
        // The same events are fed on all three platforms; only the devices present decide which of
        // them show up.
        in.feed().press(Key::B);
        in.feed().press(MouseButton::Left);
        in.feed().mouse_by({3.0f, 0.0f});
        in.feed().touch_begin(0, {1.0f, 1.0f});
        rt.step(0.016);
        EXPECT_EQ(in.pressed(Key::B), c.keyboard_and_mouse);
        EXPECT_EQ(in.pressed(MouseButton::Left), c.keyboard_and_mouse);
        EXPECT_EQ(in.mouse_delta().x, c.keyboard_and_mouse ? 3.0f : 0.0f);
        EXPECT_EQ(in.touch_count(), 1);
    }
}

TEST(Devices, RemovingTheKeyboardHidesKeysAlreadyHeld) {
    Runtime rt;
    auto& in = InputState::of(rt);
    in.feed().press(Key::S);
    rt.step(0.016);
    in.set_keyboard_present(false);
    // No step is needed: the check for a keyboard applies on reading, so a key already down is
    // hidden at once.
    EXPECT_FALSE(in.held(Key::S));
    EXPECT_FALSE(in.pressed(Key::S));
    EXPECT_FALSE(in.any_held());
}

TEST(Devices, ReleaseAllLetsGoAtTheNextFrame) {
    Runtime rt;
    auto& in = InputState::of(rt);
    in.feed().press(Key::LeftShift);
    in.feed().touch_begin(3, {10.0f, 10.0f});
    rt.step(0.016);
    // Queued like other input: the key shows its release edge in the next step, not right away.
    in.release_all();
    rt.step(0.016);
    EXPECT_TRUE(in.released(Key::LeftShift));
    EXPECT_FALSE(in.held(Key::LeftShift));
    ASSERT_EQ(in.touch_count(), 1);
    // The touch ends as Cancelled, not Ended, so code reading it can tell a forced end from a
    // finger being lifted. It is reported for this one frame and then dropped.
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Cancelled);
    rt.step(0.016);
    EXPECT_EQ(in.touch_count(), 0);
}

TEST(KeyNames, ParseAndPrintRoundTrip) {
    // Relies on the Key values running without gaps from 0 to kKeyCount - 1; each name must be
    // unique, or it would parse back to another key.
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const auto key = static_cast<Key>(i);
        EXPECT_EQ(parse_key(key_name(key)), key) << key_name(key);
    }
    // Parsing ignores the case of letters, and digit keys answer to both their full name and the
    // bare digit.
    EXPECT_EQ(parse_key("space"), Key::Space);
    EXPECT_EQ(parse_key("Digit3"), Key::Digit3);
    EXPECT_EQ(parse_key("3"), Key::Digit3);
    EXPECT_FALSE(parse_key("Spacebar").has_value());
    // Buttons can be named by number as well, where 1 is the right one; 3 is past the accepted
    // numbers and gives no value.
    EXPECT_EQ(parse_button("1"), MouseButton::Right);
    EXPECT_EQ(parse_button("middle"), MouseButton::Middle);
    EXPECT_FALSE(parse_button("3").has_value());
}
