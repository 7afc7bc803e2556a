#pragma once

#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "engine/core/signal.h"

// A countdown in one-second steps of game time: the first update comes one second after the
// start, the end right after the update that reaches 0.
class CountdownTimer : public engine::Script {
public:
    // The seconds left after each step.
    engine::Signal<float> onTimerUpdate;
    engine::Signal<> onTimerEnd;
    float totalTime = 60.0f;
    float timer = 0.0f;
    engine::RoutineHandle countdownCoroutine;

    void StartTimer(float time);
    // Holds the full time again without raising anything.
    void ResetTimer(float time);
    void StopTimer();

private:
    engine::Routine countdown();
};
