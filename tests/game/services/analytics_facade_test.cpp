/*
 * Runs the analytics wrapper and the frame counter against a recording backend, so the checks see
 * what reached the service. The wrapper starts the service on its first frame and then turns level
 * calls into progression events. The counter keeps two windows on real time, a short one for the
 * current figure and a five-second one that averages those figures. Its delayed report waits on
 * game time instead and sends a design event only when that is enabled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/analytics_host.h"
#include "engine/analytics/recording_analytics.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "game/services/analytics/fps_counter.h"
#include "game/services/analytics/ondrel.h"

using namespace engine;

namespace {

// Frames of 1/64 s add up exactly, so the counter reads 64 frames per second.
constexpr double kFrame = 1.0 / 64.0;

TEST(OndrelFacade, StartsTheServiceWithTheTesterIdExceptOnIPhoneAndPassesLevelsOn) {
    struct Case {
        Platform platform;
        bool tester;
        std::vector<AnalyticsEventKind> at_start;
    };
    // The order of the kinds is part of the check: the user id has to be set before the service is
    // initialized. On iPhone nothing is sent at all, even with the tester switched on.
    for (const Case& c :
         {Case{Platform::Android, true, {AnalyticsEventKind::CustomUserId, AnalyticsEventKind::Initialize}},
          Case{Platform::Desktop, false, {AnalyticsEventKind::Initialize}},
          Case{Platform::IPhone, true, {}}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        RuntimeSettings settings;
        settings.platform = c.platform;
        Runtime rt(settings);
        auto& recorder = install_analytics(rt, std::make_unique<RecordingAnalytics>());
        auto& ondrel = rt.create_object("Analytics").add<Ondrel>();
        // Set between creation and the first step, because the service starts in that step and
        // reads the flag then.
        ondrel.enable_custom_tester = c.tester;
        rt.step(kFrame);
        std::vector<AnalyticsEventKind> kinds;
        for (const auto& e : recorder.events()) kinds.push_back(e.kind);
        EXPECT_EQ(kinds, c.at_start);
        if (c.tester && c.platform != Platform::IPhone) {
            EXPECT_EQ(recorder.user_id(), "tester001");
        }
    }

    Runtime rt;
    auto& recorder = install_analytics(rt, std::make_unique<RecordingAnalytics>());
    auto& ondrel = rt.create_object("Analytics").add<Ondrel>();
    rt.step(kFrame);
    // Drops the start-up events so that only the level calls below are counted.
    recorder.clear();
    LogCapture log;
    ondrel.StartLevel("Level_3");
    ondrel.FailLevel("3");
    ondrel.CompleteLevel("Level_3");
    const auto events = recorder.events(AnalyticsEventKind::Progression);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].status, ProgressionStatus::Start);
    EXPECT_EQ(events[0].name, "Level_3");
    EXPECT_EQ(events[1].status, ProgressionStatus::Fail);
    EXPECT_EQ(events[1].name, "3");
    EXPECT_EQ(events[2].status, ProgressionStatus::Complete);
    // Starting a level sends its event without a log line, so only the failure and the completion
    // appear here. The names pass through unchanged, whether "3" or "Level_3".
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"send Ondrel event level fail 3",
                                                     "send Ondrel event level complete Level_3"}));
}

struct Counter : ::testing::Test {
    Runtime rt;
    // Members are initialized in the order they are declared, so the recorder is installed before
    // the wrapper and the counter exist. Keep it ahead of them.
    RecordingAnalytics& recorder = install_analytics(rt, std::make_unique<RecordingAnalytics>());
    Ondrel& ondrel = rt.create_object("Analytics").add<Ondrel>();
    Object& hud = rt.create_object("Hud");
    Text& fps_text = rt.create_object("Fps", &hud).add<Text>();
    Text& avg_text = rt.create_object("Avg", &hud).add<Text>();
    FPSCounter& counter = hud.add<FPSCounter>();

    Counter() {
        counter.fpsText = fps_text;
        counter.avgFpsText = avg_text;
    }
};

TEST_F(Counter, WindowFiguresRoundHalfToEven) {
    struct Case {
        int32_t frames_before;  // frames already counted in the window
        float time_before;
        double last_frame;
        int32_t expected;
    };
    // 61 frames in 1.008 s is 60.52; 121 and 123 frames in 2 s are exactly 60.5 and 61.5.
    for (const Case& c :
         {Case{60, 0.99f, 0.018, 61}, Case{120, 1.9375f, 0.0625, 60}, Case{122, 1.9375f, 0.0625, 62}}) {
        SCOPED_TRACE(c.expected);
        // Picks a window that the one step below will close: 0.99 + 0.018 passes 1 second, and
        // 1.9375 + 0.0625 is exactly 2. Sixteenths are exact in binary, so the .5 cases are true
        // ties.
        counter.updateInterval = c.time_before < 1.0f ? 1.0f : 2.0f;
        counter.frameCount = c.frames_before;
        counter.timePassed = c.time_before;
        // The step itself counts as a frame, so 60 becomes 61 before the division.
        rt.step(c.last_frame);
        EXPECT_EQ(counter.fps, c.expected);
        EXPECT_EQ(fps_text.text(), "FPS: " + std::to_string(c.expected));
        EXPECT_EQ(counter.frameCount, 0);
        // The excess over the interval is dropped, not carried over: after 1.008 s the next window
        // starts from 0 and not from 0.008.
        EXPECT_EQ(counter.timePassed, 0.0f);
    }
}

TEST_F(Counter, TheAverageWindowIsIndependentAndRounds) {
    // Four figures already summed (60, 60, 61, 61); the fifth window closes on 62 with the
    // average window: 304 / 5 = 60.8.
    counter.updateInterval = 2.0f;
    counter.totalFPS = 242;
    counter.updateCount = 4;
    counter.avgTimePassed = 4.9375f;
    counter.frameCount = 123;
    counter.timePassed = 1.9375f;
    // Both windows close in this step, and the short one has to go first so that its 62 is part of
    // the average. The other way round, 242 / 4 = 60.5 would show 60.
    rt.step(0.0625);
    EXPECT_EQ(fps_text.text(), "FPS: 62");
    EXPECT_EQ(avg_text.text(), "Avg FPS (5s): 61");
    EXPECT_EQ(counter.totalFPS, 0);
    EXPECT_EQ(counter.updateCount, 0);

    counter.frameCount = 7;
    counter.timePassed = 0.5f;
    // The average window closes again, but no short window has ended since the last reset, so
    // updateCount is 0. The division has to be skipped and the old text stays.
    counter.avgTimePassed = 4.9375f;
    rt.step(0.0625);
    EXPECT_EQ(counter.frameCount, 8) << "closing the average window leaves the one-second window alone";
    EXPECT_EQ(avg_text.text(), "Avg FPS (5s): 61") << "nothing summed: nothing to average, nothing shown";
}

TEST_F(Counter, MeasuresOnRealTimeWhilePaused) {
    rt.set_time_scale(0.0f);
    // 320 frames of 1/64 s make exactly five seconds, enough for five one-second windows and one
    // average window.
    rt.run_frames(5 * 64, kFrame);
    EXPECT_EQ(fps_text.text(), "FPS: 64");
    EXPECT_EQ(avg_text.text(), "Avg FPS (5s): 64");
}

TEST_F(Counter, TheReportWaitsOnGameTimeAndSendsOnlyWhenEnabled) {
    rt.step(kFrame);
    recorder.clear();
    LogCapture log;
    counter.start_analytics_frame_rate();
    rt.set_time_scale(0.0f);
    // Twenty real seconds are longer than the 15-second wait, yet none of them count towards it.
    // They do fill the average, which gives the report its 64.
    rt.run_for(20.0, kFrame);
    EXPECT_FALSE(log.contains("Average FPS: 64 after 15 Second")) << "paused: the report waits";
    rt.set_time_scale(1.0f);
    rt.run_for(15.0, kFrame);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Average FPS: 64 after 15 Second"});
    EXPECT_TRUE(recorder.events().empty()) << "frame-rate analytics is off";

    counter.enable_frame_rate_analytics = true;
    counter.start_analytics_frame_rate();
    // The second call neither replaces nor joins the first: both waits run side by side and each
    // sends its own event.
    counter.start_analytics_frame_rate();
    log.clear();
    // Half a second more than the wait, so both reports are surely out.
    rt.run_for(15.5, kFrame);
    EXPECT_EQ(log.count("send Ondrel event frame rate after,15 second64"), 2u) << "each call, one report";
    const auto design = recorder.events(AnalyticsEventKind::Design);
    ASSERT_EQ(design.size(), 2u);
    EXPECT_EQ(design[0].name, "frame_rate");
    EXPECT_EQ(design[0].value, 64.0f);
}

}  // namespace
