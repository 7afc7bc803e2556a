/*
 * Checks the scheduling of ServiceLoop under both clock modes. In virtual mode time moves only
 * inside advance or run_until_idle, so the tests assert exact times and orders; in real mode they
 * assert only the order and a lower bound on the clock. Tasks leave their mark in a Trace or a
 * local, which is read after the call that drove the loop returns.
 */
#include "engine/online/service_loop.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace engine {
namespace {

// The mutex lets tasks append from a different thread than the one that reads. items() returns a
// copy, so comparisons run without the lock.
class Trace {
public:
    void add(std::string s) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(s));
    }
    std::vector<std::string> items() const {
        std::lock_guard lock(mutex_);
        return items_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> items_;
};

TEST(ServiceLoop, VirtualTimeRunsTasksInDueThenScheduleOrderOnlyWhenAdvanced) {
    ServiceLoop loop(ServiceClockMode::Virtual);
    Trace trace;
    loop.schedule_after(20, [&] { trace.add("b@" + std::to_string(loop.now_ms())); });
    loop.schedule_after(10, [&] {
        trace.add("a@" + std::to_string(loop.now_ms()));
        // Measured from when this task ran, not from where the clock was advanced to.
        loop.schedule_after(5, [&] { trace.add("a2@" + std::to_string(loop.now_ms())); });
    });
    loop.schedule_after(20, [&] { trace.add("c@" + std::to_string(loop.now_ms())); });
    loop.schedule_after(0, [&] { trace.add("now"); });

    EXPECT_TRUE(trace.items().empty()) << "nothing runs between advances, not even what is due";
    loop.advance(0);
    EXPECT_EQ(trace.items(), (std::vector<std::string>{"now"}));
    // The task due at 10 schedules another for 10 + 5 = 15, still inside this advance, so both run
    // while the two due at 20 wait.
    loop.advance(19);
    EXPECT_EQ(trace.items(), (std::vector<std::string>{"now", "a@10", "a2@15"}));
    EXPECT_EQ(loop.now_ms(), 19);
    loop.advance(1);
    EXPECT_EQ(trace.items(), (std::vector<std::string>{"now", "a@10", "a2@15", "b@20", "c@20"}));
    EXPECT_EQ(loop.pending(), 0u);
}

TEST(ServiceLoop, RunUntilIdleFollowsChainsAndStopDropsWhatIsLeft) {
    ServiceLoop loop(ServiceClockMode::Virtual);
    int hops = 0;
    // Captures itself by reference, so it must outlive the chain. It runs at 100, 200 and 300, and
    // the third run schedules nothing.
    std::function<void()> hop = [&] {
        if (++hops < 3) loop.schedule_after(100, hop);
    };
    loop.schedule_after(100, hop);
    loop.run_until_idle();
    EXPECT_EQ(hops, 3);
    EXPECT_EQ(loop.now_ms(), 300);

    bool ran = false;
    // One task is waiting when the loop stops and one is scheduled afterwards; the advance covers
    // both due times, yet neither may run.
    loop.schedule_after(1, [&] { ran = true; });
    loop.stop();
    loop.schedule_after(0, [&] { ran = true; });
    loop.advance(10);
    EXPECT_FALSE(ran);
}

TEST(ServiceLoop, RealClockRunsTasksWhenDue) {
    ServiceLoop loop(ServiceClockMode::Real);
    Trace trace;
    // Scheduled before the earlier one, so running in schedule order would fail the test.
    loop.schedule_after(4, [&] { trace.add("late"); });
    loop.schedule_after(1, [&] { trace.add("early"); });
    loop.run_until_idle();
    EXPECT_EQ(trace.items(), (std::vector<std::string>{"early", "late"}));
    EXPECT_GE(loop.now_ms(), 4);
}

}  // namespace
}  // namespace engine
