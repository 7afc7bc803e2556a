/*
 * Counts frames against unscaled time and turns them into two on-screen figures. The short window
 * yields fps and adds it to a running sum; the long window averages that sum and clears it.
 * Reporting runs apart from this: a delayed call by name sends whatever fps holds when it fires.
 */
#include "game/services/analytics/fps_counter.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/ui/text.h"
#include "game/services/analytics/ondrel.h"

void FPSCounter::awake() {
    // The string must match the one start_analytics_frame_rate() passes to invoke.
    expose("analytics_frame_rate", [this] { analytics_frame_rate(); });
}

void FPSCounter::update() {
    // Unscaled, so the figure stays true while play is paused.
    const float dt = runtime().unscaled_delta_time();
    frameCount = engine::maths::saturating_add(frameCount, 1);
    timePassed += dt;
    avgTimePassed += dt;

    if (timePassed >= updateInterval) {
        // Divides by the time really passed, since the last frame overshoots the interval: 61
        // frames in 1.02 s give 59.8, shown as 60.
        fps = engine::maths::round_to_int(static_cast<float>(frameCount) / timePassed);
        if (fpsText) fpsText->set_text(fmt::format("FPS: {0}", fps));
        frameCount = 0;
        timePassed = 0.0f;
        totalFPS = engine::maths::saturating_add(totalFPS, fps);
        updateCount = engine::maths::saturating_add(updateCount, 1);
    }

    // Tested after the short window, so a figure finished in this same frame still counts.
    if (avgTimePassed >= avgUpdateInterval) {
        // A window shorter than one figure has nothing to average; dividing would show garbage.
        if (updateCount > 0) {
            const int32_t average =
                engine::maths::round_to_int(static_cast<float>(totalFPS) / static_cast<float>(updateCount));
            if (avgFpsText) avgFpsText->set_text(fmt::format("Avg FPS (5s): {0}", average));
        }
        totalFPS = 0;
        updateCount = 0;
        avgTimePassed = 0.0f;
    }
}

void FPSCounter::start_analytics_frame_rate() { invoke("analytics_frame_rate", delay_analytics_time); }

void FPSCounter::analytics_frame_rate() {
    engine::log::info("Average FPS: " + std::to_string(fps) + " after " +
                      engine::text::float_text(delay_analytics_time) + " Second");
    if (enable_frame_rate_analytics) Ondrel::Instance().frame_rate_event(fps, delay_analytics_time);
}
