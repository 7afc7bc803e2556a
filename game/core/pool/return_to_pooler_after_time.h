#pragma once

#include <cstdint>

#include "engine/core/script.h"
#include "engine/core/signal.h"

// Gives its pooled object back a while after it was asked to, in game time, so a paused game
// keeps its impacts and bodies where they are.
class Return_to_pooler_after_time : public engine::Script {
public:
    using DiscardToPoolHandler = engine::Signal<>;

    float delay = 3.0f;
    float currentWaitingTime = 0.0f;
    // The countdown runs while this is set.
    bool start_ = false;
    // Open to subscribers; the return itself never raises it.
    DiscardToPoolHandler OnDiscardToPool;

    void update() override;

    // Each call restarts the full delay.
    void start_delay_remove();
    void reset();
    void DiscardToPool();

private:
    // The lease the countdown was started for: a copy that went back some other way and came
    // out again is a new lease, and the old countdown is not allowed to end it early.
    uint64_t lease_ = 0;
    uint64_t current_lease() const;
};
