/*
 * Tests how named axes turn key and mouse input into values. Events are fed in, a step of known
 * length processes them, and the axis is then read either raw or smoothed. Raw key axes jump
 * between -1, 0 and 1, while smoothed ones move at a set rate per real second. Mouse axes instead
 * report the movement of a single frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"

using namespace engine;

TEST(Axes, RawValuesFromTheDefaultKeys) {
    const struct {
        std::vector<Key> held;
        float horizontal, vertical;
    } cases[] = {
        {{}, 0.0f, 0.0f},
        {{Key::D}, 1.0f, 0.0f},
        {{Key::A}, -1.0f, 0.0f},
        {{Key::Right}, 1.0f, 0.0f},
        {{Key::Left}, -1.0f, 0.0f},
        {{Key::W}, 0.0f, 1.0f},
        {{Key::S}, 0.0f, -1.0f},
        {{Key::Up, Key::Left}, -1.0f, 1.0f},
        {{Key::Down}, 0.0f, -1.0f},
        {{Key::A, Key::D}, 0.0f, 0.0f},      // opposite keys cancel
        {{Key::D, Key::Right}, 1.0f, 0.0f},  // two keys one way do not add up
    };
    for (const auto& c : cases) {
        // A new runtime for each case, so keys held in one cannot leak into the next.
        Runtime rt;
        auto& in = InputState::of(rt);
        for (Key k : c.held) in.feed().press(k);
        rt.step(0.016);
        EXPECT_EQ(in.axis_raw("Horizontal"), c.horizontal) << c.held.size();
        EXPECT_EQ(in.axis_raw("Vertical"), c.vertical) << c.held.size();
    }
}

TEST(Axes, SmoothedValueRisesAndFallsAtThreeUnitsPerRealSecond) {
    Runtime rt;
    auto& in = InputState::of(rt);
    rt.set_time_scale(0.0f);  // axes run on real time
    in.feed().press(Key::D);
    rt.step(0.1);
    // 3 units per second over 0.1 s gives 0.3.
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.3f);
    rt.step(0.1);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.6f);
    rt.step(0.5);
    // 0.6 plus 1.5 would be 2.1; the value is capped at 1.
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f);
    in.feed().release(Key::D);
    rt.step(0.1);
    // Letting go lowers the smoothed value at the same rate, 1.0 - 0.3, while the raw value drops
    // to 0 at once.
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.7f);
    EXPECT_EQ(in.axis_raw("Horizontal"), 0.0f);
    rt.step(1.0);
    // A fall of 3.0 from 0.7 stops at zero and does not swing to the negative side.
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
}

TEST(Axes, ReversingDirectionSnapsThroughZero) {
    Runtime rt;
    auto& in = InputState::of(rt);
    in.feed().press(Key::W);
    rt.step(0.2);
    ASSERT_FLOAT_EQ(in.axis("Vertical"), 0.6f);
    in.feed().release(Key::W);
    in.feed().press(Key::S);
    rt.step(0.1);
    // Snapping first resets 0.6 to 0, then moves by -0.3. Without it the result would be 0.3.
    EXPECT_FLOAT_EQ(in.axis("Vertical"), -0.3f);

    AxisBinding slide = *in.find_axis("Vertical");
    slide.snap = false;
    // Defining an axis under an existing name replaces its binding but keeps its current value,
    // here -0.3.
    in.define_axis(slide);
    in.feed().release(Key::S);
    in.feed().press(Key::W);
    rt.step(0.1);
    // Without snapping the value slides from -0.3 by 0.3 to about 0; with it, it would have jumped
    // to 0.3.
    EXPECT_NEAR(in.axis("Vertical"), 0.0f, 1e-6f);
}

TEST(Axes, MouseAxesAreATenthOfThePixelMovement) {
    Runtime rt;
    auto& in = InputState::of(rt);
    in.feed().mouse_by({20.0f, -5.0f});
    in.feed().scroll(2.0f);
    rt.step(0.016);
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(in.axis("Mouse Y"), -0.5f);
    EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), 0.2f);
    // Mouse axes are not smoothed, so the raw and normal readings agree.
    EXPECT_FLOAT_EQ(in.axis_raw("Mouse X"), 2.0f);
    // Nothing is fed before this step, so the movement must not carry over.
    rt.step(0.016);
    EXPECT_EQ(in.axis("Mouse X"), 0.0f);
    EXPECT_EQ(in.axis("Mouse ScrollWheel"), 0.0f);
}

TEST(Axes, KeyAxesReadZeroWithoutAKeyboard) {
    RuntimeSettings settings;
    // This platform starts without keyboard and mouse, so the press fed below must not reach the
    // axis.
    settings.platform = Platform::Android;
    Runtime rt(settings);
    auto& in = InputState::of(rt);
    in.feed().press(Key::D);
    rt.step(0.5);
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
    EXPECT_EQ(in.axis("Mouse X"), 0.0f);
}

TEST(Axes, UnknownAxisReadsZeroAndIsReportedOnce) {
    LogCapture log;
    Runtime rt;
    auto& in = InputState::of(rt);
    EXPECT_EQ(in.axis("Jump"), 0.0f);
    EXPECT_EQ(in.axis_raw("Jump"), 0.0f);
    // Two reads, one smoothed and one raw, share a single report; otherwise a script polling each
    // frame would flood the log.
    EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{"Input axis \"Jump\" is not set up."}));
}

TEST(Axes, DefinedAxesReadTheirOwnKeys) {
    Runtime rt;
    auto& in = InputState::of(rt);
    AxisBinding lean;
    lean.name = "Lean";
    lean.positive = {Key::Digit3};
    lean.negative = {Key::Digit1};
    lean.rise = 10.0f;
    in.define_axis(lean);
    in.feed().press(Key::Digit1);
    rt.step(0.05);
    // A rate of 10 per second over 0.05 s gives 0.5, negative because the key is on the negative
    // side.
    EXPECT_FLOAT_EQ(in.axis("Lean"), -0.5f);
    EXPECT_EQ(in.axis_raw("Lean"), -1.0f);
}
