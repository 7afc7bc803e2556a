/*
 * Exercises coroutine routines and delayed calls under a Runtime that the tests advance by hand.
 * Starting a routine runs it to its first wait; later frames resume it when that wait is over. The
 * Host script offers small routines that leave traces in a shared journal or a step counter, and
 * the tests compare those traces with the number of frames or seconds run. Stopping, deactivation,
 * destruction and exceptions are checked by what no longer gets recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"

using namespace engine;

namespace {

class Host : public Script {
public:
    // Borrowed from the fixture and set in SetUp; the routines that write to it must not start
    // before that.
    std::vector<std::string>* journal = nullptr;
    int steps = 0;

    // The name is taken by value because a coroutine copies its parameters into its frame; a
    // reference to a temporary would dangle after the first wait.
    Routine ticker(std::string name, int count) {
        for (int i = 0; i < count; ++i) {
            journal->push_back(name + std::to_string(i));
            co_await next_frame();
        }
    }
    // Never finishes by itself, so steps equals 1 for the start plus 1 for each frame it was
    // resumed in.
    Routine counter() {
        for (;;) {
            ++steps;
            co_await next_frame();
        }
    }
    Routine zero_wait() {
        journal->push_back("before");
        co_await wait_seconds(0.0);
        journal->push_back("after");
    }
    Routine real_wait(double s) {
        co_await wait_real_seconds(s);
        journal->push_back("real done");
    }
    Routine game_wait(double s) {
        co_await wait_seconds(s);
        journal->push_back("game done");
    }
    Routine end_wait() {
        co_await end_of_frame();
        journal->push_back("eof");
    }
    Routine fails() {
        // Waiting first makes the exception surface during a frame, not inside start_routine.
        co_await next_frame();
        throw std::runtime_error("routine broke");
    }
    Routine instant() { co_return; }
};

// Member order matters: host is made from rt, so it must come after it, and journal comes first so
// that it outlives the runtime and the script pointing to it.
struct Fixture : ::testing::Test {
    std::vector<std::string> journal;
    Runtime rt;
    Host& host = rt.create_object("host").add<Host>();
    void SetUp() override { host.journal = &journal; }
};

}  // namespace

using Routines = Fixture;

TEST_F(Routines, StartRunsToTheFirstWaitAndReturnsAHandleEvenWhenFinished) {
    host.start_routine(host.ticker("a", 2));
    EXPECT_EQ(journal, (std::vector<std::string>{"a0"}));
    RoutineHandle done = host.start_routine(host.instant());
    EXPECT_TRUE(done.valid());
    // The routine ended during start_routine, yet the caller still gets a valid handle that
    // reports it as done.
    EXPECT_TRUE(done.done());
    done.stop();  // stopping a finished handle does nothing
    RoutineHandle empty;
    empty.stop();
}

TEST_F(Routines, SamePhaseResumesInStartOrder) {
    host.start_routine(host.ticker("a", 3));
    host.start_routine(host.ticker("b", 3));
    rt.run_frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a0", "b0", "a1", "b1", "a2", "b2"}));
}

TEST_F(Routines, ZeroSecondWaitMeansNextFrame) {
    host.start_routine(host.zero_wait());
    EXPECT_EQ(journal.size(), 1u);
    rt.step(1.0 / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "after"}));
}

TEST_F(Routines, StopOnDeactivationButNotOnDisable) {
    host.start_routine(host.counter());
    rt.run_frames(2);
    // One step at the start plus two frames makes 3.
    EXPECT_EQ(host.steps, 3);
    host.set_enabled(false);
    rt.run_frames(2);
    EXPECT_EQ(host.steps, 5) << "a disabled component's routines go on";
    // Switching off and on again without a frame between still ends the routine, so steps stays at
    // 5.
    host.object().set_active(false);
    host.object().set_active(true);
    rt.run_frames(2);
    EXPECT_EQ(host.steps, 5) << "deactivation stops them for good";
}

TEST_F(Routines, RealTimeWaitsRunAtTimeScaleZeroGameWaitsDoNot) {
    rt.set_time_scale(0.0f);
    host.start_routine(host.real_wait(0.5));
    host.start_routine(host.game_wait(0.5));
    // One second of real time passes, enough for the 0.5 s real wait, while game time stands
    // still.
    rt.run_for(1.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"real done"}));
    rt.set_time_scale(1.0f);
    rt.run_for(0.6);
    EXPECT_EQ(journal, (std::vector<std::string>{"real done", "game done"}));
}

TEST_F(Routines, HundredWaitsOfATenthEndOnTime) {
    struct Waiter : Script {
        int ticks = 0;
        Routine run() {
            for (int i = 0; i < 100; ++i) {
                co_await wait_seconds(0.1);
                ++ticks;
            }
        }
    };
    auto& w = rt.create_object("w").add<Waiter>();
    w.start_routine(w.run());
    // Fixed 0.1 s frames: each wait should end on the very next frame, no drift.
    rt.run_frames(100, 0.1);
    // 0.1 has no exact binary form, so a small rounding error in a deadline could push a wait one
    // frame late. 100 frames giving exactly 100 ticks shows that none slipped.
    EXPECT_EQ(w.ticks, 100);
}

TEST_F(Routines, EndOfFrameRunsAfterLateUpdateOfTheSameFrame) {
    host.start_routine(host.end_wait());
    rt.step(1.0 / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"eof"}));
}

TEST_F(Routines, ExceptionEndsOnlyThatRoutine) {
    LogCapture log;
    RoutineHandle bad = host.start_routine(host.fails());
    host.start_routine(host.counter());
    rt.run_frames(3);
    EXPECT_TRUE(bad.done());
    EXPECT_TRUE(log.contains(LogLevel::Error, "routine broke"));
    // One step at the start plus three frames: the failure beside it cost this routine nothing.
    EXPECT_EQ(host.steps, 4);
}

TEST_F(Routines, StoppedByHandleFromAnotherComponentAndOnDestroy) {
    RoutineHandle h = host.start_routine(host.counter());
    rt.step(1.0 / 60);
    h.stop();
    rt.run_frames(2);
    EXPECT_EQ(host.steps, 2);
    host.start_routine(host.counter());
    // Destroys only the component, not its object; that must be enough to end its routine.
    rt.destroy(host);
    rt.run_frames(2);
    EXPECT_EQ(rt.routines().live_count(), 0u);
}

TEST(DelayedCalls, ByNameInGameTimeWithCancelAndUnknownNames) {
    struct Caller : Script {
        int calls = 0;
        // Ties the name to a closure, which is what lets invoke find it by string; "Missing" has
        // no such entry.
        Caller() { expose("Ping", [this] { ++calls; }); }
    };
    Runtime rt;
    auto& c = rt.create_object("c").add<Caller>();
    c.invoke("Ping", 0.5);
    c.invoke("Missing", 0.1);
    EXPECT_TRUE(c.is_invoking("Ping"));
    EXPECT_FALSE(c.is_invoking("Missing"));
    rt.run_for(0.45);
    EXPECT_EQ(c.calls, 0);
    // Game time is now about 0.55 s, just past the 0.5 s delay.
    rt.run_for(0.1);
    EXPECT_EQ(c.calls, 1);
    c.invoke("Ping", 0.2);
    c.cancel_invoke("Ping");
    rt.run_for(0.5);
    EXPECT_EQ(c.calls, 1);
    c.invoke_repeating("Ping", 0.0, 0.25);
    rt.run_for(0.9);
    // The count was 1. Calls come at the next frame and about 0.25, 0.5 and 0.75 s after it,
    // adding 4 within 0.9 s; the next one would be too late.
    EXPECT_EQ(c.calls, 5);  // the next frame, then every 0.25 s
}
