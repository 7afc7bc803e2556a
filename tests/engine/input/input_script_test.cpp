/*
 * Checks scripted input, which stores events by frame number and feeds them as the runtime steps,
 * along with its text form and the test for a pointer over the interface. Scripts are built by
 * chained calls or parsed from lines, then handed to the feed to play. Printing gives a plain form
 * in which compound events are split up, and malformed text is refused with its line number.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/input/input_state.h"

using namespace engine;

TEST(InputScript, PlaysItsFramesFromTheNextInputPhase) {
    Runtime rt;
    auto& in = InputState::of(rt);
    rt.step(0.016);  // frames already run do not matter
    InputScript s;
    // at sets the frame for the events that follow it. Frames may be given out of order: the mouse
    // move of frame 1 is written after the release of frame 2 but plays before it.
    s.at(0).press(Key::J).at(2).release(Key::J).at(1).mouse_to({40.0f, 30.0f});
    // Frame 0 of the script is the next step, however many frames have already run.
    in.feed().play(s);

    rt.step(0.016);
    EXPECT_TRUE(in.pressed(Key::J));
    EXPECT_EQ(in.mouse_position(), Vec2(0.0f));
    rt.step(0.016);
    EXPECT_TRUE(in.held(Key::J));
    EXPECT_EQ(in.mouse_position(), Vec2(40.0f, 30.0f));
    rt.step(0.016);
    EXPECT_TRUE(in.released(Key::J));
    // The queue is empty once the last scripted frame has played.
    EXPECT_EQ(in.feed().pending(), 0u);
}

TEST(InputScript, SwipeMovesInEqualStepsAndLiftsAfterwards) {
    Runtime rt;
    auto& in = InputState::of(rt);
    InputScript s;
    s.swipe(1, {0.0f, 0.0f}, {90.0f, 0.0f}, 3);
    // Frame 0 puts the finger down, frames 1 to 3 move it by 90 / 3 = 30 each, and frame 4 lifts
    // it, making 5 frames.
    EXPECT_EQ(s.length(), 5);
    in.feed().play(s);
    std::vector<float> xs;
    std::vector<TouchPhase> phases;
    for (int i = 0; i < 5; ++i) {
        rt.step(0.016);
        // A lifted finger is still reported in the frame it ends, so the count stays 1 even on the
        // last pass.
        ASSERT_EQ(in.touch_count(), 1);
        xs.push_back(in.touch(0).position.x);
        phases.push_back(in.touch(0).phase);
    }
    EXPECT_EQ(xs, (std::vector<float>{0.0f, 30.0f, 60.0f, 90.0f, 90.0f}));
    EXPECT_EQ(phases.front(), TouchPhase::Began);
    EXPECT_EQ(phases[2], TouchPhase::Moved);
    EXPECT_EQ(phases.back(), TouchPhase::Ended);
}

TEST(InputScript, TextFormParsesAndPrintsBack) {
    const std::string text =
        "# warm-up\n"
        "0 press LeftShift\n"
        "0 mouse_to 10 20.5\n"
        "1 tap Space   # jump\n"
        "2 mouse_down Left\n"
        "2 scroll -1\n"
        "3 touch_begin 0 100 200\n"
        "4 touch_end 0 120 200\n"
        "5 touch_cancel 2\n";
    std::string error;
    const auto s = InputScript::parse(text, &error);
    // Must be an ASSERT: the lines below dereference s, which is empty when parsing fails.
    ASSERT_TRUE(s) << error;
    // Comments are dropped, the tap becomes a press and a release one frame later, and a touch_end
    // with coordinates becomes a move followed by an end.
    EXPECT_EQ(s->text(),
              "0 press LeftShift\n"
              "0 mouse_to 10 20.5\n"
              "1 press Space\n"
              "2 release Space\n"
              "2 mouse_down Left\n"
              "2 scroll -1\n"
              "3 touch_begin 0 100 200\n"
              "4 touch_move 0 120 200\n"
              "4 touch_end 0\n"
              "5 touch_cancel 2\n");
    const auto again = InputScript::parse(s->text());
    ASSERT_TRUE(again);
    // The printed form is stable: parsing and printing it again changes nothing.
    EXPECT_EQ(again->text(), s->text());
}

TEST(InputScript, MalformedLinesAreRefusedWithTheirLineNumber) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 press Spacebar", "input script line 1: unknown key \"Spacebar\""},
        {"\n-1 press A", "input script line 2: bad frame \"-1\""},
        {"x press A", "input script line 1: bad frame \"x\""},
        {"0 jump", "input script line 1: unknown event \"jump\""},
        {"0 mouse_to 10", "input script line 1: mouse_to takes x and y"},
        {"0 touch_begin 0 1 y", "input script line 1: bad finger or coordinates"},
        {"0 mouse_down Thumb", "input script line 1: unknown mouse button \"Thumb\""},
        {"7", "input script line 1: expected a frame and an event"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, &error).has_value()) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(PointerOverInterface, AsksTheProbeAtThePointersPosition) {
    Runtime rt;
    auto& in = InputState::of(rt);
    EXPECT_FALSE(in.pointer_over_interface());  // no probe installed
    std::vector<Vec2> asked;
    // Stands in for an interface covering the part of the screen left of x = 50, and records the
    // points it is asked about.
    in.set_interface_probe([&](Vec2 p) {
        asked.push_back(p);
        return p.x < 50.0f;
    });
    in.feed().mouse_to({10.0f, 10.0f});
    in.feed().touch_begin(3, {80.0f, 5.0f});
    rt.step(0.016);
    EXPECT_TRUE(in.pointer_over_interface());
    // Finger 3 is at x = 80, outside the covered part, although the mouse at x = 10 is inside it.
    EXPECT_FALSE(in.pointer_over_interface(3));
    EXPECT_FALSE(in.pointer_over_interface(4));  // no such finger: not asked
    EXPECT_EQ(asked, (std::vector<Vec2>{{10.0f, 10.0f}, {80.0f, 5.0f}}));
}
