#pragma once

#include <functional>
#include <mutex>
#include <utility>

#include "engine/ads/ad_script.h"
#include "engine/ads/ad_types.h"

namespace engine {

// The handlers of the events every simulated ad kind raises: paid, impression, clicked, opened
// and closed. Guarded by the owner's mutex.
struct AdEventHandlers {
    std::function<void(const AdValue&)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
};

// The handlers one step calls, copied out under the owner's lock so that one may replace itself,
// destroy the ad or call the service without deadlocking; run() calls them outside it.
struct PickedAdHandlers {
    std::function<void()> plain;
    std::function<void(const AdValue&)> paid;
    std::function<void(const AdError&)> failed;
    std::function<void(const Reward&)> reward;

    // Takes the handler of a shared step; false when the step is none of them.
    bool pick_shared(AdStep::Kind kind, const AdEventHandlers& handlers);
    // Each handler taken, an exception in one logged.
    void run(const AdStep& step) const;
};

// Replaces one handler under the owner's lock.
template <class Handler>
void set_locked(std::mutex& mutex, Handler& slot, Handler handler) {
    std::lock_guard lock(mutex);
    slot = std::move(handler);
}

}  // namespace engine
