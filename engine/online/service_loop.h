#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace engine {

enum class ServiceClockMode {
    // Time moves only when a test calls advance() or run_until_idle(); nothing runs between.
    Virtual,
    // Time is the steady clock; tasks run when they are due. For demo runs.
    Real,
};

// A service's own thread running timed tasks in due order (ties in scheduling order). The
// clock reads milliseconds since the loop started. The destructor stops the thread; tasks
// still waiting are dropped without running.
class ServiceLoop {
public:
    explicit ServiceLoop(ServiceClockMode mode);
    ~ServiceLoop();
    ServiceLoop(const ServiceLoop&) = delete;
    ServiceLoop& operator=(const ServiceLoop&) = delete;

    ServiceClockMode mode() const { return mode_; }

    // Inside a task this reads the task's due time, so what it schedules is measured from
    // when it ran, not from where the clock was advanced to.
    std::int64_t now_ms() const;

    void schedule_after(std::int64_t delay_ms, std::function<void()> task);

    // Virtual clock: moves time on by ms and returns once every task due by then has run,
    // including tasks those tasks scheduled. Must not be called from a task.
    // Throws engine::Error with the real clock.
    void advance(std::int64_t ms);

    // Runs tasks until none is left, moving virtual time to each due time in turn. With the
    // real clock it waits for the tasks to come due. Must not be called from a task.
    void run_until_idle();

    std::size_t pending() const;
    std::thread::id thread_id() const { return thread_.get_id(); }

    // Stops and joins the thread; later schedules are dropped. Safe to call twice.
    void stop();

private:
    struct Task {
        std::int64_t due;
        std::uint64_t seq;
        std::function<void()> run;
    };
    struct Later {
        bool operator()(const Task& a, const Task& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };

    void thread_main();
    std::int64_t real_now_locked() const;
    bool runnable_locked() const;
    bool settled_locked() const;

    const ServiceClockMode mode_;
    const std::chrono::steady_clock::time_point start_;
    mutable std::mutex mutex_;
    std::condition_variable work_cv_;
    std::condition_variable idle_cv_;
    std::priority_queue<Task, std::vector<Task>, Later> tasks_;
    std::uint64_t next_seq_ = 0;
    std::int64_t virtual_now_ = 0;
    std::int64_t target_ = 0;
    bool granted_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
