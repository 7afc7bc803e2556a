/*
 * Runs the countdown as a single coroutine that shares timer with the public methods.
 */
#include "game/core/util/countdown_timer.h"

#include "engine/core/log.h"
#include "engine/core/text.h"

void CountdownTimer::StartTimer(float time) {
    totalTime = timer = time;
    // The old coroutine must stop first, or two would subtract from the same timer.
    countdownCoroutine.stop();
    countdownCoroutine = start_routine(countdown());
}

void CountdownTimer::ResetTimer(float time) {
    totalTime = timer = time;
    countdownCoroutine.stop();
}

// Leaves timer at its current value, and onTimerEnd is not raised.
void CountdownTimer::StopTimer() {
    countdownCoroutine.stop();
    countdownCoroutine.reset();
}

engine::Routine CountdownTimer::countdown() {
    // Starting at 3 emits 2, 1 and 0, then the end; starting at 0 emits only the end.
    while (timer > 0.0f) {
        co_await engine::wait_seconds(1.0);
        timer -= 1.0f;
        onTimerUpdate.emit(timer);
        engine::log::info("Time left: " + engine::text::float_text(timer));
    }
    onTimerEnd.emit();
    engine::log::info("Timer reached 0!");
}
