/*
 * Covers three ways in which the core hands work around: signals calling handlers, the dispatcher
 * running posted work on the game thread, and per-runtime class state. The signal and dispatcher
 * tests centre on lifetime, namely what still runs after a receiver or owner is destroyed.
 * Destruction by destroy takes effect during a step, so the tests step before expecting it.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/signal.h"

using namespace engine;

namespace {
class Listener : public Script {
public:
    int heard = 0;
    Connection connection;
};
}  // namespace

TEST(Signals, RunInConnectionOrderAndNeverCallADestroyedReceiver) {
    Runtime rt;
    Signal<int> signal;
    std::vector<int> order;
    // Handlers record v * 10 plus their own number, so 11, 12 shows both the value sent and the
    // calling order.
    auto first = signal.connect([&](int v) { order.push_back(v * 10 + 1); });
    auto& listener = rt.create_object("l").add<Listener>();
    listener.connection = signal.connect([&](int) { ++listener.heard; });
    // Binds the handler to the listener's lifetime instead of to a Connection; the returned id is
    // for removing it by hand.
    const uint64_t id = signal.add(listener, [&](int v) { order.push_back(v * 10 + 2); });
    signal.emit(1);
    EXPECT_EQ(order, (std::vector<int>{11, 12}));
    EXPECT_EQ(listener.heard, 1);
    rt.destroy(listener.object());
    rt.step(1.0 / 60);
    signal.emit(2);
    EXPECT_EQ(order, (std::vector<int>{11, 12, 21}));
    // Both of the listener's handlers are gone, leaving only the first.
    EXPECT_EQ(signal.size(), 1u);
    signal.remove(id);
}

TEST(Signals, HandlersAddedDuringARaiseWaitAndAThrowingHandlerDoesNotStopOthers) {
    LogCapture log;
    Signal<> signal;
    int late = 0, after = 0;
    // Keeps the new connection beyond the handler that makes it, so late stays 0 because of the
    // raise and not because the connection ended.
    std::vector<Connection> extra;
    auto a = signal.connect([&] {
        extra.push_back(signal.connect([&] { ++late; }));
        throw std::runtime_error("handler failed");
    });
    auto b = signal.connect([&] { ++after; });
    signal.emit();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "handler failed"));
}

TEST(Dispatcher, WorkFromAnotherThreadRunsOnTheGameThreadAtTheNextFrame) {
    Runtime rt;
    // A default id stands for no thread, so it doubles as "has not run yet".
    std::thread::id ran_on;
    std::thread worker([&] { rt.dispatcher().post([&] { ran_on = std::this_thread::get_id(); }); });
    // Joining first proves the post has happened, and lets ran_on be read without a data race.
    worker.join();
    EXPECT_EQ(ran_on, std::thread::id{});
    rt.step(1.0 / 60);
    EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(Dispatcher, WorkForADestroyedOwnerIsDropped) {
    Runtime rt;
    auto& owner = rt.create_object("o").add<Listener>();
    const OwnerToken token(owner);
    bool ran = false;
    rt.dispatcher().post(token, [&] { ran = true; });
    rt.destroy(owner.object());
    rt.step(1.0 / 60);  // drained before destruction: still alive, so it runs
    EXPECT_TRUE(ran);
    ran = false;
    // The same token now refers to a destroyed owner, so the work is dropped when the queue is
    // drained.
    rt.dispatcher().post(token, [&] { ran = true; });
    rt.step(1.0 / 60);
    EXPECT_FALSE(ran);
}

TEST(ClassState, EachRuntimeIsANewLaunch) {
    struct Counter {
        int value = 0;
    };
    {
        Runtime rt;
        rt.class_state<Counter>().value = 7;
        EXPECT_EQ(Runtime::current().class_state<Counter>().value, 7);
    }
    // The inner scope has ended the first runtime, and its value 7 went with it; the new one
    // starts from the default.
    Runtime fresh;
    EXPECT_EQ(fresh.class_state<Counter>().value, 0);
}
