#include "engine/ads/ad_scheduler.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace engine {

AdScheduler::AdScheduler(AdClock clock, AdDelivery delivery)
    : clock_(clock), delivery_(delivery), start_(std::chrono::steady_clock::now()) {
    if (delivery_ == AdDelivery::ServiceThread) {
        // The thread starts by taking the lock, so it sees thread_id_ set.
        std::lock_guard lock(mutex_);
        thread_ = std::thread([this] { thread_main(); });
        thread_id_ = thread_.get_id();
    }
}

AdScheduler::~AdScheduler() { stop(); }

// May be called more than once, as the destructor does after an explicit stop: the queue is then
// empty and the thread no longer joinable.
void AdScheduler::stop() {
    std::map<Key, std::function<void()>> dropped;
    std::function<void()> dropped_handoff;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(queue_);
        dropped_handoff.swap(handoff_);
        handoff_pending_ = false;
    }
    // wake_ lets the service thread see stopping_ and leave its loop; done_ frees a caller blocked
    // in run or run_until_idle.
    wake_.notify_all();
    done_.notify_all();
    if (thread_.joinable()) thread_.join();
    // Tasks hold ads and handlers; they are released here, outside the lock.
}

bool AdScheduler::stopped() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

// Reads only the constant start_, so it needs no lock and can be called with the mutex held, as
// post does.
std::int64_t AdScheduler::real_now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
        .count();
}

std::int64_t AdScheduler::now_ms() const {
    if (clock_ == AdClock::Real) return real_now();
    std::lock_guard lock(mutex_);
    return virtual_now_;
}

void AdScheduler::post(std::int64_t delay_ms, std::function<void()> task) {
    delay_ms = std::max<std::int64_t>(delay_ms, 0);
    // The task runs before post returns, with the mutex free, so it may post again; stopped()
    // takes the lock only for its check.
    if (delivery_ == AdDelivery::Inline && delay_ms == 0) {
        if (stopped()) return;
        guarded(task);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        const std::int64_t now = clock_ == AdClock::Real ? real_now() : virtual_now_;
        // The sequence number breaks ties. At time 100, delays of 50, 20 and 50 give the keys
        // (150, 0), (120, 1) and (150, 2), so the second post runs first, then the first and the
        // third.
        queue_.emplace(Key{now + delay_ms, next_seq_++}, std::move(task));
    }
    // Only here does the thread sleep against the queue's head, and the new task may be due
    // sooner. On the virtual clock nothing runs until a caller moves time.
    if (delivery_ == AdDelivery::ServiceThread && clock_ == AdClock::Real) wake_.notify_all();
}

// The caller holds the mutex. Virtual time moves to the task's due time before it runs, so delays
// it posts count from there; the max keeps an overdue task from turning the clock back.
bool AdScheduler::pop_due(std::int64_t limit, std::function<void()>& task) {
    if (stopping_ || queue_.empty()) return false;
    auto first = queue_.begin();
    if (first->first.first > limit) return false;
    if (clock_ == AdClock::Virtual) virtual_now_ = std::max(virtual_now_, first->first.first);
    task = std::move(first->second);
    queue_.erase(first);
    return true;
}

// Entered and left with the lock held, but other threads can change the queue in between.
void AdScheduler::run(std::function<void()>& task, std::unique_lock<std::mutex>& lock) {
    if (delivery_ == AdDelivery::ServiceThread) {
        // Virtual time is driven from the test's thread, but the work still belongs on the
        // service thread: hand it over and wait, so the test sees each step complete.
        handoff_ = std::move(task);
        handoff_pending_ = true;
        wake_.notify_all();
        done_.wait(lock, [this] { return !handoff_pending_ || stopping_; });
        return;
    }
    lock.unlock();
    guarded(task);
    // The task's captures are destroyed before relocking, since their destructors may call back
    // into the scheduler.
    task = nullptr;
    lock.lock();
}

std::size_t AdScheduler::advance(std::int64_t ms) {
    if (clock_ != AdClock::Virtual) throw std::logic_error("AdScheduler::advance needs the virtual clock");
    // The service thread would wait for a handoff that only it can finish.
    if (delivery_ == AdDelivery::ServiceThread && std::this_thread::get_id() == thread_id_)
        throw std::logic_error("AdScheduler::advance called from one of its own tasks");
    std::unique_lock lock(mutex_);
    const std::int64_t target = virtual_now_ + std::max<std::int64_t>(ms, 0);
    std::size_t ran = 0;
    if (delivery_ != AdDelivery::Manual) {
        std::function<void()> task;
        // From time 0, advance(100) runs a task due at 40, and one that task posts with a delay of
        // 30 runs at 70; a delay of 90 falls at 130 and stays queued.
        while (pop_due(target, task)) {
            run(task, lock);
            ++ran;
        }
    }
    // Covers the rest of the interval after the last task. In manual delivery this is the whole
    // move, and tasks now due wait for deliver.
    if (!stopping_) virtual_now_ = std::max(virtual_now_, target);
    return ran;
}

std::size_t AdScheduler::run_until_idle(std::size_t max_tasks) {
    if (delivery_ == AdDelivery::ServiceThread && std::this_thread::get_id() == thread_id_)
        throw std::logic_error("AdScheduler::run_until_idle called from one of its own tasks");
    std::unique_lock lock(mutex_);
    std::size_t ran = 0;
    if (clock_ == AdClock::Virtual) {
        std::function<void()> task;
        while (ran < max_tasks && pop_due(std::numeric_limits<std::int64_t>::max(), task)) {
            run(task, lock);
            ++ran;
        }
    } else if (delivery_ == AdDelivery::ServiceThread) {
        done_.wait(lock, [this] { return stopping_ || (queue_.empty() && !busy_); });
    } else {
        while (ran < max_tasks && !stopping_ && !queue_.empty()) {
            const auto due = start_ + std::chrono::milliseconds(queue_.begin()->first.first);
            done_.wait_until(lock, due, [this] { return stopping_; });
            std::function<void()> task;
            if (pop_due(real_now(), task)) {
                run(task, lock);
                ++ran;
            }
        }
    }
    if (ran == max_tasks && !queue_.empty())
        log::engine_warning("Simulated ad network still busy after " + std::to_string(max_tasks) +
                            " callbacks");
    return ran;
}

std::size_t AdScheduler::deliver() {
    if (delivery_ == AdDelivery::ServiceThread) return 0;
    std::unique_lock lock(mutex_);
    // Read once, so tasks that fall due while this loop runs are left for a later call.
    const std::int64_t now = clock_ == AdClock::Real ? real_now() : virtual_now_;
    std::size_t ran = 0;
    std::function<void()> task;
    while (pop_due(now, task)) {
        run(task, lock);
        ++ran;
    }
    return ran;
}

std::size_t AdScheduler::pending() const {
    std::lock_guard lock(mutex_);
    // A handed-over task has left the queue but still counts until it finishes.
    return queue_.size() + (handoff_pending_ ? 1 : 0);
}

void AdScheduler::thread_main() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (handoff_pending_) {
            std::function<void()> task = std::move(handoff_);
            handoff_ = nullptr;
            lock.unlock();
            guarded(task);
            task = nullptr;
            lock.lock();
            // Cleared after the task has run, not when it is taken, because run waits on this flag
            // to know the step is complete.
            handoff_pending_ = false;
            done_.notify_all();
            continue;
        }
        if (clock_ == AdClock::Real && !queue_.empty()) {
            const std::int64_t due = queue_.begin()->first.first;
            if (real_now() >= due) {
                std::function<void()> task = std::move(queue_.begin()->second);
                queue_.erase(queue_.begin());
                busy_ = true;
                lock.unlock();
                guarded(task);
                task = nullptr;
                lock.lock();
                busy_ = false;
                done_.notify_all();
                continue;
            }
            // A post or a stop wakes it sooner; the loop then looks at the head of the queue
            // afresh.
            wake_.wait_until(lock, start_ + std::chrono::milliseconds(due));
            continue;
        }
        wake_.wait(lock);
    }
}

}  // namespace engine
