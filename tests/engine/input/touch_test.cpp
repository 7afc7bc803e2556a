/*
 * Feeds finger events into an input state and checks what a reader sees after each runtime step.
 * Events handed to the feed show up in the touch list at the next step, which also settles each
 * touch's phase and movement for that frame. Each test builds its own Runtime, so no finger
 * carries over into the next one.
 */
#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"

using namespace engine;

TEST(Touches, PhasesOverAFingersLife) {
    Runtime rt;
    auto& in = InputState::of(rt);
    auto& feed = in.feed();

    feed.touch_begin(7, {100.0f, 200.0f});
    rt.step(0.016);
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).finger_id, 7);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.touch(0).delta, Vec2(0.0f));

    rt.step(0.016);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);

    feed.touch_move(7, {110.0f, 190.0f});
    // Two moves in one frame count as one. The delta runs from last frame's position, (100, 200)
    // to (130, 190), giving (30, -10) and not the (20, 0) of the second move alone.
    feed.touch_move(7, {130.0f, 190.0f});
    rt.step(0.016);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(0).position, Vec2(130.0f, 190.0f));
    EXPECT_EQ(in.touch(0).delta, Vec2(30.0f, -10.0f));
    EXPECT_EQ(in.touch(0).start_position, Vec2(100.0f, 200.0f));

    rt.step(0.016);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.touch(0).delta, Vec2(0.0f));

    feed.touch_end(7);
    rt.step(0.016);
    // A lifted finger stays listed for its Ended frame and goes at the step after, when reading
    // index 0 throws.
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);

    rt.step(0.016);
    EXPECT_EQ(in.touch_count(), 0);
    EXPECT_THROW(in.touch(0), Error);
}

TEST(Touches, ATapWithinOneFrameStillShowsItsBeganFrame) {
    Runtime rt;
    auto& in = InputState::of(rt);
    // All three events are queued before the first step, yet they are spread over three frames.
    in.feed().touch_begin(0, {5.0f, 5.0f});
    in.feed().touch_end(0);
    in.feed().touch_begin(0, {9.0f, 9.0f});
    std::vector<TouchPhase> phases;
    std::vector<Vec2> positions;
    for (int i = 0; i < 4; ++i) {
        rt.step(0.016);
        ASSERT_EQ(in.touch_count(), 1) << "frame " << i;
        phases.push_back(in.touch(0).phase);
        positions.push_back(in.touch(0).position);
    }
    // The second touch of the same finger waits until the first has had its Ended frame.
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                               TouchPhase::Stationary}));
    EXPECT_EQ(positions[2], Vec2(9.0f, 9.0f));
}

TEST(Touches, FingersKeepTheOrderTheyCameDownIn) {
    Runtime rt;
    auto& in = InputState::of(rt);
    in.feed().touch_begin(4, {1.0f, 1.0f});
    in.feed().touch_begin(2, {2.0f, 2.0f});
    rt.step(0.016);
    // Finger 4 keeps index 0 through its Cancelled frame, so 2 and 9 sit behind it. Once it goes,
    // the indices shift down, while lookup by finger id still holds.
    in.feed().touch_cancel(4);
    in.feed().touch_begin(9, {3.0f, 3.0f});
    rt.step(0.016);
    ASSERT_EQ(in.touch_count(), 3);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Cancelled);
    EXPECT_EQ(in.touch(1).finger_id, 2);
    EXPECT_EQ(in.touch(2).finger_id, 9);
    rt.step(0.016);
    ASSERT_EQ(in.touch_count(), 2);
    ASSERT_NE(in.find_touch(9), nullptr);
    EXPECT_EQ(in.find_touch(4), nullptr);
}

TEST(Touches, EventsForFingersThatAreNotDownAreDroppedWithAWarning) {
    LogCapture log;
    Runtime rt;
    auto& in = InputState::of(rt);
    in.feed().touch_move(1, {1.0f, 1.0f});
    in.feed().touch_begin(2, {1.0f, 1.0f});
    // The repeated begin must not move the finger, so the position stays (1, 1).
    in.feed().touch_begin(2, {4.0f, 4.0f});
    rt.step(0.016);
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).position, Vec2(1.0f, 1.0f));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Touch event for finger 1, which is not down."));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Touch begin for finger 2, which is already down."));
}

TEST(Touches, NoTouchScreenNoTouches) {
    Runtime rt;
    auto& in = InputState::of(rt);
    in.set_touchscreen_present(false);
    in.feed().touch_begin(0, {1.0f, 1.0f});
    rt.step(0.016);
    EXPECT_EQ(in.touch_count(), 0);
}
