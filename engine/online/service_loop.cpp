/*
 * Runs timed tasks on one thread, taking them from a heap ordered by due time and then by
 * scheduling order. schedule_after adds a task and wakes the thread, and thread_main runs it with
 * the mutex released, so a task can schedule more work. With the virtual clock nothing runs until
 * advance or run_until_idle sets granted_ and a target_ time and then sleeps on idle_cv_ until the
 * loop settles. mutex_ guards the queue, the times and the flags, and helpers ending in _locked
 * expect it to be held.
 */
#include "engine/online/service_loop.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/guard.h"

namespace engine {

ServiceLoop::ServiceLoop(ServiceClockMode mode)
    : mode_(mode), start_(std::chrono::steady_clock::now()), thread_([this] { thread_main(); }) {}

ServiceLoop::~ServiceLoop() { stop(); }

void ServiceLoop::stop() {
    // Waiting tasks are swapped out and destroyed after the lock is released, because destroying
    // their captures may run code that calls this loop.
    decltype(tasks_) dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(tasks_);
    }
    work_cv_.notify_all();
    idle_cv_.notify_all();
    // A thread cannot join itself, so a call from a task returns without joining.
    if (thread_.joinable() && std::this_thread::get_id() != thread_.get_id()) thread_.join();
}

std::int64_t ServiceLoop::real_now_locked() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
        .count();
}

std::int64_t ServiceLoop::now_ms() const {
    std::lock_guard lock(mutex_);
    return mode_ == ServiceClockMode::Virtual ? virtual_now_ : real_now_locked();
}

void ServiceLoop::schedule_after(std::int64_t delay_ms, std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        const std::int64_t now = mode_ == ServiceClockMode::Virtual ? virtual_now_ : real_now_locked();
        tasks_.push({now + std::max<std::int64_t>(delay_ms, 0), next_seq_++, std::move(task)});
    }
    work_cv_.notify_all();
}

bool ServiceLoop::runnable_locked() const {
    if (tasks_.empty()) return false;
    if (mode_ == ServiceClockMode::Virtual) return granted_ && tasks_.top().due <= target_;
    return tasks_.top().due <= real_now_locked();
}

bool ServiceLoop::settled_locked() const { return stopping_ || (!busy_ && !runnable_locked()); }

void ServiceLoop::thread_main() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!runnable_locked()) {
            // Real clock: sleep until the earliest due time. A task scheduled meanwhile notifies
            // work_cv_, and the loop looks at the queue again.
            if (mode_ == ServiceClockMode::Real && !tasks_.empty()) {
                work_cv_.wait_until(lock, start_ + std::chrono::milliseconds(tasks_.top().due));
            } else {
                work_cv_.wait(lock);
            }
            continue;
        }
        // The heap only orders by due and seq, so moving the callable out of the top is safe.
        Task task = std::move(const_cast<Task&>(tasks_.top()));
        tasks_.pop();
        if (mode_ == ServiceClockMode::Virtual) virtual_now_ = std::max(virtual_now_, task.due);
        busy_ = true;
        lock.unlock();
        guarded([&] { task.run(); });
        task.run = nullptr;  // captured state goes on this thread, outside the lock
        lock.lock();
        busy_ = false;
        idle_cv_.notify_all();
    }
}

void ServiceLoop::advance(std::int64_t ms) {
    if (mode_ != ServiceClockMode::Virtual) throw Error("ServiceLoop::advance needs the virtual clock");
    std::unique_lock lock(mutex_);
    // From time 100, advance(50) runs tasks due up to 150; one due at 120 that schedules another
    // after 20 has it run at 140 within the same call.
    target_ = virtual_now_ + std::max<std::int64_t>(ms, 0);
    granted_ = true;
    work_cv_.notify_all();
    idle_cv_.wait(lock, [this] { return settled_locked(); });
    granted_ = false;
    virtual_now_ = std::max(virtual_now_, target_);
}

void ServiceLoop::run_until_idle() {
    std::unique_lock lock(mutex_);
    if (mode_ == ServiceClockMode::Real) {
        idle_cv_.wait(lock, [this] { return stopping_ || (!busy_ && tasks_.empty()); });
        return;
    }
    granted_ = true;
    work_cv_.notify_all();
    while (!stopping_) {
        idle_cv_.wait(lock, [this] { return settled_locked(); });
        if (stopping_ || tasks_.empty()) break;
        // Each round raises the target just to the next due time, so virtual time stops at the
        // last task and does not run past it.
        target_ = std::max(target_, tasks_.top().due);
        work_cv_.notify_all();
    }
    granted_ = false;
    virtual_now_ = std::max(virtual_now_, target_);
}

std::size_t ServiceLoop::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace engine
