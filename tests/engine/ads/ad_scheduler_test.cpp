/*
 * Pins down when, where and in what order posted tasks run, for the clock and delivery modes used
 * here. Each test posts closures that note their run, moves time with advance() or
 * run_until_idle(), then checks the notes, the returned task count and the clock. With a service
 * thread the closures write plain locals without a lock, so the tests rely on those two calls
 * returning after the due tasks have finished.
 */
#include "engine/ads/ad_scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

TEST(AdScheduler, VirtualClockRunsTasksInDueThenPostOrderOnItsThread) {
    AdScheduler scheduler(AdClock::Virtual, AdDelivery::ServiceThread);
    std::vector<std::string> order;
    std::vector<std::thread::id> threads;
    auto note = [&](std::string what) {
        return [&, what] {
            order.push_back(what + "@" + std::to_string(scheduler.now_ms()));
            threads.push_back(std::this_thread::get_id());
        };
    };
    // Posted out of due order, with b and c tied at 20: a must overtake b by due time, and c must
    // stay behind b by post order.
    scheduler.post(20, note("b"));
    scheduler.post(10, note("a"));
    scheduler.post(20, note("c"));
    // Work posted by a task at its own time still runs in the same advance.
    scheduler.post(5, [&] { scheduler.post(0, note("from-task")); });

    // Two tasks count here: the one due at 5 and the zero-delay task it posts at 5. The clock
    // still goes on to 9, the full step, though nothing is due there.
    EXPECT_EQ(scheduler.advance(9), 2u);
    EXPECT_EQ(scheduler.now_ms(), 9);
    EXPECT_EQ(order, (std::vector<std::string>{"from-task@5"}));
    // 9 + 11 = 20, so tasks due exactly at the target time are included.
    scheduler.advance(11);
    EXPECT_EQ(order, (std::vector<std::string>{"from-task@5", "a@10", "b@20", "c@20"}));
    for (auto id : threads) {
        EXPECT_EQ(id, scheduler.thread_id());
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST(AdScheduler, DeliveryModesDecideWhereAndWhenTasksRun) {
    {
        AdScheduler inline_scheduler(AdClock::Virtual, AdDelivery::Inline);
        std::vector<std::thread::id> ran;
        inline_scheduler.post(0, [&] { ran.push_back(std::this_thread::get_id()); });
        ASSERT_EQ(ran.size(), 1u) << "a zero delay runs inside the post";
        inline_scheduler.post(10, [&] { ran.push_back(std::this_thread::get_id()); });
        EXPECT_EQ(ran.size(), 1u);
        inline_scheduler.advance(10);
        ASSERT_EQ(ran.size(), 2u);
        EXPECT_EQ(ran[1], std::this_thread::get_id());
        // Inline delivery has no thread of its own, so the id is the default one that names no
        // thread.
        EXPECT_EQ(inline_scheduler.thread_id(), std::thread::id{});
    }
    {
        AdScheduler manual(AdClock::Virtual, AdDelivery::Manual);
        int ran = 0;
        manual.post(0, [&] { ++ran; });
        manual.post(50, [&] { ++ran; });
        // The zero-delay task is due by now, yet advance() counts 0 because it moves the clock
        // without running anything in this mode.
        EXPECT_EQ(manual.advance(10), 0u);
        EXPECT_EQ(ran, 0) << "manual delivery waits for deliver()";
        EXPECT_EQ(manual.deliver(), 1u);
        EXPECT_EQ(ran, 1);
        // Unlike advance(), this both moves the clock and delivers: it jumps from 10 to 50 for the
        // one task left.
        EXPECT_EQ(manual.run_until_idle(), 1u);
        EXPECT_EQ(ran, 2);
        EXPECT_EQ(manual.now_ms(), 50);
    }
}

TEST(AdScheduler, StopDropsPendingTasksAndRefusesNewOnes) {
    AdScheduler scheduler(AdClock::Virtual, AdDelivery::ServiceThread);
    int ran = 0;
    scheduler.post(10, [&] { ++ran; });
    scheduler.stop();
    // A post after stop() is dropped quietly, without an exception, so late callers need no check
    // of their own.
    scheduler.post(0, [&] { ++ran; });
    EXPECT_EQ(scheduler.advance(100), 0u);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(scheduler.pending(), 0u);
}

TEST(AdScheduler, RunUntilIdleGivesUpOnEndlessReposting) {
    AdScheduler scheduler(AdClock::Virtual, AdDelivery::Inline);
    // Captured by reference so that the closure can post itself again; it must therefore outlive
    // the runs below.
    std::function<void()> again = [&] { scheduler.post(1, again); };
    scheduler.post(1, again);
    // The limit counts tasks, not milliseconds. Each run posts one successor, so after 50 runs
    // exactly one is still waiting.
    EXPECT_EQ(scheduler.run_until_idle(50), 50u);
    EXPECT_EQ(scheduler.pending(), 1u);
}

TEST(AdScheduler, ThrowingTaskEndsOnlyItself) {
    AdScheduler scheduler(AdClock::Virtual, AdDelivery::ServiceThread);
    LogCapture capture;
    int ran = 0;
    scheduler.post(0, [] { throw std::runtime_error("boom"); });
    scheduler.post(0, [&] { ++ran; });
    scheduler.run_until_idle();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(capture.contains(LogLevel::Error, "boom"));
}

TEST(AdScheduler, RealClockServiceThreadRunsTasksWhenDue) {
    AdScheduler scheduler(AdClock::Real, AdDelivery::ServiceThread);
    // Real time cannot be pushed forward by hand, so advance() is an error on this clock.
    EXPECT_THROW(scheduler.advance(1), std::logic_error);
    std::vector<int> order;
    std::thread::id where;
    scheduler.post(15, [&] { order.push_back(2); });
    scheduler.post(5, [&] {
        order.push_back(1);
        where = std::this_thread::get_id();
    });
    // Waits in real time until both tasks are done, which is what makes reading order and where
    // valid below.
    scheduler.run_until_idle();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(where, scheduler.thread_id());
    // A lower bound only, since a real wait may overshoot.
    EXPECT_GE(scheduler.now_ms(), 15);
}

}  // namespace
}  // namespace engine
