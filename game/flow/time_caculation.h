#pragma once

#include <cstdint>
#include <string>

#include "engine/core/script.h"

// The level's stopwatch, on game time: a paused game does not advance it, and a stopped watch
// started again goes on from where it stood.
class Time_Caculation : public engine::Script {
public:
    float startTime = 0.0f;
    float elapsedTime = 0.0f;
    bool isRunning = false;
    int32_t current_time_in_second = 0;
    std::string TimeHMS;

    void StartTimer();
    void StopTimer();
    void ResetTimer();
    float GetElapsedTime() const { return elapsedTime; }
    // "hh:mm:ss", "mm:ss" and whole seconds.
    std::string GetTimeHMS() const;
    std::string GetTimeMS() const;
    std::string GetTimeS() const;

    void start() override;
    void update() override;
};
