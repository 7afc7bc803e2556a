#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "game/core/singleton.h"

namespace engine {
class Text;
}

// Shows the frame rate of the last second and its five-second average, and reports the last
// one-second figure to analytics a while after the level flow asks.
class FPSCounter : public Singleton<FPSCounter> {
public:
    engine::Ref<engine::Text> fpsText;
    engine::Ref<engine::Text> avgFpsText;
    float updateInterval = 1.0f;
    float avgUpdateInterval = 5.0f;
    int32_t frameCount = 0;
    float timePassed = 0.0f;
    int32_t totalFPS = 0;
    int32_t updateCount = 0;
    float avgTimePassed = 0.0f;
    int32_t fps = 0;
    bool enable_frame_rate_analytics = false;
    // Seconds of game time, so a paused game holds the report back.
    float delay_analytics_time = 15.0f;

    void awake() override;
    void update() override;

    // Each call schedules one report.
    void start_analytics_frame_rate();

private:
    void analytics_frame_rate();
};
