/*
 * Queues work under a lock and runs it in batches. Draining swaps the queue with a second vector,
 * so the lock is free while the work runs and an item may post more.
 */
#include "engine/core/dispatcher.h"

#include "engine/core/guard.h"

namespace engine {

Dispatcher::Dispatcher() : game_thread_(std::this_thread::get_id()) {}

void Dispatcher::post(std::function<void()> work) { post(OwnerToken{}, std::move(work)); }

void Dispatcher::post(OwnerToken owner, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(owner), std::move(work)});
}

std::size_t Dispatcher::drain() {
    {
        std::lock_guard lock(mutex_);
        running_.swap(queue_);
    }
    std::size_t ran = 0;
    for (auto& item : running_) {
        // Checked just before each item, so work whose owner ended earlier in the same batch is
        // dropped too.
        if (!item.owner.alive()) continue;
        guarded([&] { item.work(); });
        ++ran;
    }
    // The next swap makes this vector the queue, so leftovers would run again.
    running_.clear();
    return ran;
}

std::size_t Dispatcher::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace engine
