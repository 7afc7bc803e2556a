/*
 * Pins down which thread runs a continuation and what happens to it when something it depends on
 * goes away. A call completes on the backend's thread, where its future becomes done and can be
 * polled, but a continuation is only posted to the dispatcher and runs in whichever thread drains
 * it. Owners, the client and the backend may each disappear before that point. The last test
 * repeats the ordinary path on the real clock with the demo settings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "online_fixture.h"

namespace engine::testing {
namespace {

// Derives from Tracked so that a continuation can be tied to its lifetime through an OwnerToken.
struct Owner : Tracked {};

TEST_F(OnlineTest, ContinuationsRunOnlyOnTheThreadThatDrains) {
    sign_in();
    std::thread::id ran_on;
    auto call = client.call_function("HelloWorld", {});
    call.then([&](Result<nlohmann::json> r) {
        EXPECT_EQ(r.value(), "Hello World");
        ran_on = std::this_thread::get_id();
    });

    backend.run_until_idle();
    ASSERT_TRUE(call.done());
    // A default-constructed id belongs to no thread, so equality means the continuation has not
    // run.
    EXPECT_EQ(ran_on, std::thread::id{}) << "completed on the backend thread, not handed over yet";
    EXPECT_EQ(dispatcher.pending(), 1u);
    EXPECT_EQ(backend.calls(OnlineOperation::CallFunction).at(0).completion_thread, backend.thread_id());

    std::thread::id game_thread;
    // A separate thread does the draining, so the test can tell it apart from both the backend's
    // thread and its own. The join comes before the ids are compared, which keeps the reads free
    // of a race.
    std::thread game([&] {
        game_thread = std::this_thread::get_id();
        dispatcher.drain();
    });
    game.join();
    EXPECT_EQ(ran_on, game_thread);
    EXPECT_NE(ran_on, backend.thread_id());
}

// Even when the result is already there, then() does not call back inline, so a caller is never
// re-entered from within its own then().
TEST_F(OnlineTest, ThenOnAFinishedCallStillWaitsForTheDrain) {
    sign_in();
    auto call = client.cloud_keys();
    settle();
    bool ran = false;
    call.then([&](Result<std::vector<std::string>>) { ran = true; });
    EXPECT_FALSE(ran);
    dispatcher.drain();
    EXPECT_TRUE(ran);
}

// Three continuations on one call differ only in when their owner dies: before the reply, between
// the reply and the drain, or not at all. Only the last may run. The counters belong to the test,
// so a wrongly run continuation would show up as a count.
TEST_F(OnlineTest, ContinuationsOfADeadOwnerAreDropped) {
    sign_in();
    auto gone_before_reply = std::make_unique<Owner>();
    auto gone_before_drain = std::make_unique<Owner>();
    Owner stays;
    int ran = 0;
    int stays_ran = 0;
    auto call = client.call_function("GetServerTime", {});
    call.then(OwnerToken(*gone_before_reply), [&](Result<nlohmann::json>) { ++ran; });
    call.then(OwnerToken(*gone_before_drain), [&](Result<nlohmann::json>) { ++ran; });
    call.then(OwnerToken(stays), [&](Result<nlohmann::json>) { ++stays_ran; });

    gone_before_reply.reset();
    backend.run_until_idle();
    gone_before_drain.reset();
    dispatcher.drain();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(stays_ran, 1);
}

TEST_F(OnlineTest, PollingSeesCompletionWithoutTheDispatcher) {
    sign_in();
    backend.set_latency(OnlineOperation::GetBalance, 50);
    auto call = client.get_balance("COIN");
    EXPECT_FALSE(call.done());
    // Asking for a result before the call is done throws and does not wait.
    EXPECT_THROW((void)call.result(), Error);
    backend.advance(50);
    ASSERT_TRUE(call.done());
    EXPECT_EQ(call.result().value(), 0);
    EXPECT_EQ(dispatcher.pending(), 0u) << "nothing was continued";

    EXPECT_FALSE(Future<int>().done());
    // This future comes straight from the backend, not through the client, so no dispatcher is
    // attached to it.
    EXPECT_THROW(backend.get_balance("COIN").then([](Result<std::int64_t>) {}), Error)
        << "an unbound future has no game thread to go to";
}

TEST(OnlineShutdown, NothingIsPostedOnceTheClientOrBackendIsGone) {
    Dispatcher dispatcher;
    SimulatedBackend backend;
    int ran = 0;
    {
        OnlineClient client(backend, dispatcher);
        // The client is destroyed while its call is outstanding. The backend still works the call
        // off afterwards, but must post nothing.
        client.initialize().then([&](Result<void>) { ++ran; });
    }
    backend.run_until_idle();
    EXPECT_EQ(dispatcher.pending(), 0u);

    {
        // Locals are destroyed in reverse order, so the client goes first and then the backend,
        // with 990 of the 1000 ms still to run. The dispatcher outlives both and must have nothing
        // of theirs to run.
        SimulatedBackend doomed;
        OnlineClient client(doomed, dispatcher);
        doomed.set_latency(OnlineOperation::Initialize, 1000);
        client.initialize().then([&](Result<void>) { ++ran; });
        doomed.advance(10);
    }
    dispatcher.drain();
    EXPECT_EQ(ran, 0);
}

TEST(OnlineDemo, EverythingSucceedsOnTheRealClockAfterAShortLatency) {
    auto settings = SimulatedBackendSettings::demo();
    EXPECT_EQ(settings.clock, ServiceClockMode::Real);
    EXPECT_GT(settings.latency_ms, 0);
    settings.latency_ms = 5;  // keeps the test quick; the real default is longer
    Dispatcher dispatcher;
    SimulatedBackend backend(settings);
    OnlineClient client(backend, dispatcher);

    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    std::optional<std::int64_t> timestamp;
    // Initialization and sign-in are each run to the end before the next call is sent. Their
    // futures are ignored here; the loop over the call records below checks that they succeeded.
    client.initialize();
    backend.run_until_idle();
    client.sign_in_anonymously();
    backend.run_until_idle();
    client.call_function("GetServerTime", {}).then([&](Result<nlohmann::json> r) {
        timestamp = r.value()["timestamp"].get<std::int64_t>();
    });
    backend.run_until_idle();
    dispatcher.drain();

    ASSERT_TRUE(timestamp.has_value());
    EXPECT_GE(*timestamp, before);
    // The timestamp is in milliseconds, so a minute is allowed for a slow machine while a value in
    // another unit would still fail.
    EXPECT_LT(*timestamp, before + 60'000);
    for (const auto& record : backend.calls()) {
        EXPECT_TRUE(record.completed);
        EXPECT_EQ(record.error, std::nullopt);
        EXPECT_GE(record.completed_ms - record.sent_ms, 5);
    }
    // The real clock cannot be moved by hand, so advance() is an error in this mode.
    EXPECT_THROW(backend.advance(1), Error);
}

}  // namespace
}  // namespace engine::testing
