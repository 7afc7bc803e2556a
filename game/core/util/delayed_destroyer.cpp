/*
 * Nothing is destroyed until start_delay_Destroy() is called; the wait runs in a coroutine.
 */
#include "game/core/util/delayed_destroyer.h"

#include "engine/core/runtime.h"

void DelayedDestroyer::start_delay_Destroy() { start_routine(destroy_later()); }

engine::Routine DelayedDestroyer::destroy_later() {
    co_await engine::wait_seconds(delay);
    runtime().destroy(object());
}
