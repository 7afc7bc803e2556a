#include "game/flow/time_caculation.h"

#include <cmath>

#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"

namespace {
std::string two_digits(float value) { return engine::text::zero_pad(engine::maths::floor_to_int(value), 2); }
}  // namespace

void Time_Caculation::start() { StartTimer(); }

void Time_Caculation::StartTimer() {
    isRunning = true;
    startTime = static_cast<float>(runtime().time()) - elapsedTime;
}

void Time_Caculation::StopTimer() { isRunning = false; }

void Time_Caculation::ResetTimer() {
    startTime = static_cast<float>(runtime().time());
    elapsedTime = 0.0f;
}

void Time_Caculation::update() {
    if (isRunning) elapsedTime = static_cast<float>(runtime().time()) - startTime;
    const int32_t seconds = engine::maths::floor_to_int(elapsedTime);
    // The text changes once a second; no need to build it every frame.
    if (seconds == current_time_in_second && !TimeHMS.empty()) return;
    current_time_in_second = seconds;
    TimeHMS = GetTimeHMS();
}

std::string Time_Caculation::GetTimeHMS() const {
    return two_digits(elapsedTime / 3600.0f) + ":" + two_digits(std::fmod(elapsedTime, 3600.0f) / 60.0f) +
           ":" + two_digits(std::fmod(elapsedTime, 60.0f));
}

std::string Time_Caculation::GetTimeMS() const {
    return two_digits(elapsedTime / 60.0f) + ":" + two_digits(std::fmod(elapsedTime, 60.0f));
}

std::string Time_Caculation::GetTimeS() const {
    return std::to_string(engine::maths::floor_to_int(elapsedTime));
}
