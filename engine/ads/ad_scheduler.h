#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

enum class AdClock {
    Virtual,  // moves only by advance() and run_until_idle(): tests
    Real,     // wall time since the scheduler started: demo runs
};

enum class AdDelivery {
    ServiceThread,  // callbacks on the scheduler's own thread
    Inline,         // on the thread that makes them due; a zero delay runs inside the post
    Manual,         // only when deliver() or run_until_idle() is called, on the caller's thread
};

// The simulated ad network's timeline: tasks due at a time on its clock, run in due order (post
// order among equal times) on the thread the delivery mode names.
class AdScheduler {
public:
    AdScheduler(AdClock clock, AdDelivery delivery);
    ~AdScheduler();
    AdScheduler(const AdScheduler&) = delete;
    AdScheduler& operator=(const AdScheduler&) = delete;

    // Drops every pending task, waits for a running one and ends the thread; nothing runs
    // afterwards. Must not be called from a task.
    void stop();
    bool stopped() const;

    void post(std::int64_t delay_ms, std::function<void()> task);

    std::int64_t now_ms() const;
    AdClock clock() const { return clock_; }
    AdDelivery delivery() const { return delivery_; }
    std::thread::id thread_id() const { return thread_id_; }

    // Virtual clock only. Moves time forward by ms, running the tasks that come due, including
    // those they post, each at its own time; in manual delivery only the clock moves.
    // Returns how many tasks ran. Must not be called from a task.
    std::size_t advance(std::int64_t ms);
    // Runs tasks until none is pending (never-completing work is never pending), moving a
    // virtual clock to each task's time; with a real clock it waits for them. Stops after
    // max_tasks so that a callback that reposts itself forever cannot hang a test.
    std::size_t run_until_idle(std::size_t max_tasks = 100000);
    // Manual and inline delivery: runs the tasks due by now on the calling thread.
    std::size_t deliver();

    std::size_t pending() const;

private:
    using Key = std::pair<std::int64_t, std::uint64_t>;

    bool pop_due(std::int64_t limit, std::function<void()>& task);
    void run(std::function<void()>& task, std::unique_lock<std::mutex>& lock);
    void thread_main();
    std::int64_t real_now() const;

    const AdClock clock_;
    const AdDelivery delivery_;
    const std::chrono::steady_clock::time_point start_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::map<Key, std::function<void()>> queue_;
    std::uint64_t next_seq_ = 0;
    std::int64_t virtual_now_ = 0;
    std::function<void()> handoff_;
    bool handoff_pending_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
    std::thread::id thread_id_;
};

}  // namespace engine
