/*
 * Drives a countdown component on simulated frames and checks when it reports, what it reports and
 * when it ends. The fixture connects both timer events to vectors that record game time, so a test
 * starts the timer, runs frames and compares the recorded history. The vectors keep their contents
 * until a test clears them, so a later count can include an earlier phase.
 */
#include "game/core/util/countdown_timer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

// Quarter-second frames keep game time exact in binary, so "one second later" is a frame edge.
constexpr double kFrame = 0.25;

struct Countdown : ::testing::Test {
    Runtime rt;
    // Holder and timer are built from rt, so rt must stay declared before them.
    Object& holder = rt.create_object("Timer");
    CountdownTimer& timer = holder.add<CountdownTimer>();
    // (game time, seconds left) of every update.
    std::vector<std::pair<double, float>> updates;
    std::vector<double> ends;
    Connection on_update =
        timer.onTimerUpdate.connect([this](float left) { updates.emplace_back(rt.time(), left); });
    Connection on_end = timer.onTimerEnd.connect([this] { ends.push_back(rt.time()); });

    // One frame has already run when a test body begins, so expected times are offsets from t0.
    Countdown() { rt.step(kFrame); }
};

TEST_F(Countdown, TenSecondsReportNineToZeroOneSecondApartThenEnd) {
    LogCapture log;
    const double t0 = rt.time();
    timer.StartTimer(10.0f);
    EXPECT_EQ(timer.totalTime, 10.0f);
    // Two seconds beyond the end leave room for a stray eleventh report or second end to show up.
    rt.run_for(12.0, kFrame);
    ASSERT_EQ(updates.size(), 10u);
    for (std::size_t i = 0; i < updates.size(); ++i) {
        EXPECT_DOUBLE_EQ(updates[i].first, t0 + static_cast<double>(i + 1)) << i;
        EXPECT_EQ(updates[i].second, 9.0f - static_cast<float>(i)) << i;
    }
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_DOUBLE_EQ(ends[0], t0 + 10.0) << "right after the report of 0";
    EXPECT_TRUE(log.contains("Time left: 9"));
    EXPECT_TRUE(log.contains("Time left: 0"));
    EXPECT_EQ(log.count("Timer reached 0!"), 1u);
    EXPECT_TRUE(timer.countdownCoroutine.done()) << "the handle stays, finished";
}

TEST_F(Countdown, AFractionalStartStepsPastZero) {
    LogCapture log;
    timer.StartTimer(2.5f);
    rt.run_for(4.0, kFrame);
    std::vector<float> left;
    for (const auto& u : updates) left.push_back(u.second);
    // 0.5 is still above zero, so another whole second is taken off and the last report is -0.5.
    EXPECT_EQ(left, (std::vector<float>{1.5f, 0.5f, -0.5f}));
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_TRUE(log.contains("Time left: -0.5"));
}

TEST_F(Countdown, ZeroOrLessEndsInsideTheCall) {
    for (const float start : {0.0f, -3.0f}) {
        ends.clear();
        timer.StartTimer(start);
        // No frame runs after StartTimer, so the end event has to be raised synchronously.
        EXPECT_EQ(ends.size(), 1u) << start;
        EXPECT_TRUE(updates.empty());
    }
}

TEST_F(Countdown, RestartResetAndStopSilenceTheRunningCountdown) {
    timer.StartTimer(5.0f);
    rt.run_for(2.0, kFrame);
    timer.StartTimer(3.0f);
    rt.run_for(5.0, kFrame);
    std::vector<float> left;
    for (const auto& u : updates) left.push_back(u.second);
    EXPECT_EQ(left, (std::vector<float>{4.0f, 3.0f, 2.0f, 1.0f, 0.0f}))
        << "the first stops at 3, the second reports";
    EXPECT_EQ(ends.size(), 1u);

    updates.clear();
    ends.clear();
    timer.StartTimer(5.0f);
    rt.run_for(1.5, kFrame);
    timer.ResetTimer(7.0f);
    EXPECT_EQ(timer.timer, 7.0f);
    EXPECT_EQ(timer.totalTime, 7.0f);
    EXPECT_TRUE(timer.countdownCoroutine) << "reset keeps the handle";
    rt.run_for(10.0, kFrame);
    EXPECT_EQ(updates.size(), 1u);
    EXPECT_TRUE(ends.empty());

    timer.StartTimer(5.0f);
    rt.run_for(1.5, kFrame);
    timer.StopTimer();
    EXPECT_FALSE(timer.countdownCoroutine);
    rt.run_for(10.0, kFrame);
    // One report from the reset phase plus one from this start; updates was not cleared in
    // between.
    EXPECT_EQ(updates.size(), 2u);
    EXPECT_TRUE(ends.empty());
}

TEST_F(Countdown, StandsStillWhileTheGameIsPaused) {
    timer.StartTimer(3.0f);
    rt.set_time_scale(0.0f);
    rt.run_for(10.0, kFrame);
    EXPECT_TRUE(updates.empty());
    rt.set_time_scale(1.0f);
    rt.run_for(3.5, kFrame);
    EXPECT_EQ(updates.size(), 3u);
    EXPECT_EQ(ends.size(), 1u);
}

}  // namespace
