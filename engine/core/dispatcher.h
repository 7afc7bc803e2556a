#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

// Hands work from service threads to the game thread. Any thread may post; the Runtime drains
// it once per frame (frame phase 2), in post order. Work posted with an owner is dropped when
// that owner is gone by the time it runs.
class Dispatcher {
public:
    Dispatcher();

    void post(std::function<void()> work);
    void post(OwnerToken owner, std::function<void()> work);

    // Runs everything posted so far; work posted while draining waits for the next drain.
    // Exceptions from a work item are logged and end only that item. Returns how many ran.
    std::size_t drain();

    std::size_t pending() const;
    bool on_game_thread() const { return std::this_thread::get_id() == game_thread_; }
    std::thread::id game_thread() const { return game_thread_; }
    void set_game_thread(std::thread::id id) { game_thread_ = id; }

private:
    struct Item {
        OwnerToken owner;
        std::function<void()> work;
    };
    mutable std::mutex mutex_;
    std::vector<Item> queue_;
    std::vector<Item> running_;
    std::thread::id game_thread_;
};

}  // namespace engine
