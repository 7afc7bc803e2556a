/*
 * Drives the simulated backend through OnlineClient and checks what a caller sees: preconditions,
 * scripted outcomes, time-outs, server time, reply order and registered handlers. A call hands
 * back a Future that finishes as the backend's virtual clock moves, so the tests start calls, move
 * the clock with await, settle or backend.advance, and then read results. Scripted outcomes wait
 * in a queue and are used up one per call, so the order of script lines must match the order of
 * the calls below them. Operations other than initialising and signing in need a player, hence the
 * sign_in() at the start of most tests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "online_fixture.h"

namespace engine::testing {
namespace {

using namespace std::chrono_literals;
using Kind = OnlineErrorKind;

TEST_F(OnlineTest, SignInNeedsInitialisationAndRepeatsAsConfigured) {
    // A refusal is not thrown at the call: it comes back as a failed result in the Future, like an
    // error from the server.
    EXPECT_EQ(
        await(client.sign_in_anonymously()).error(),
        OnlineError::request_failed(online_code::not_initialized, "Online services are not initialized"));
    EXPECT_FALSE(client.is_signed_in());
    EXPECT_EQ(client.player_id(), "");

    // Preconditions are checked when a call is made: a sign-in sent while the initialisation
    // is on its way is refused, although it is answered after the initialisation.
    backend.set_latency(OnlineOperation::Initialize, 100);
    auto init = client.initialize();
    auto eager = client.sign_in_anonymously();
    settle();
    EXPECT_TRUE(init.result().ok());
    EXPECT_TRUE(eager.result().failed_with(Kind::RequestFailed));

    EXPECT_TRUE(await(client.sign_in_anonymously()).ok());
    EXPECT_TRUE(client.is_signed_in());
    EXPECT_EQ(client.player_id(), "sim-player-0001");
    EXPECT_TRUE(await(client.sign_in_anonymously()).ok()) << "idempotent by default";
    EXPECT_TRUE(await(client.initialize()).ok()) << "initialisation is idempotent";

    backend.set_repeat_sign_in(RepeatSignIn::Fails);
    EXPECT_EQ(await(client.sign_in_anonymously()).error(),
              OnlineError::authentication(online_code::already_signed_in, "The player is already signed in"));
    // The refused repeat must leave the existing session in place.
    EXPECT_TRUE(client.is_signed_in());
}

TEST_F(OnlineTest, CallsOtherThanStartUpNeedASignedInPlayer) {
    ASSERT_TRUE(await(client.initialize()).ok());
    for (const auto& c : every_operation()) {
        // These two are the way to get a signed-in player, so they cannot require one.
        if (c.operation == OnlineOperation::Initialize || c.operation == OnlineOperation::SignIn) continue;
        auto call = c.start(client);
        settle();
        // error() reads the future's result, so the call must be known to have finished first.
        ASSERT_TRUE(call.done()) << to_string(c.operation);
        EXPECT_EQ(call.error(),
                  OnlineError::request_failed(online_code::not_signed_in, "The player is not signed in"))
            << to_string(c.operation);
    }
}

TEST_F(OnlineTest, ScriptedFailureAndHangApplyToTheNextCallOfEachOperation) {
    sign_in();
    for (const auto& c : every_operation()) {
        SCOPED_TRACE(to_string(c.operation));
        // The message names the operation, so an outcome delivered to a different one would not
        // compare equal. The kind is CloudFunction even for operations such as CloudSave, because
        // a scripted error is passed on unchanged.
        const auto scripted =
            OnlineError{Kind::CloudFunction, 42, std::string(to_string(c.operation)) + " broke"};
        // The queue is kept per operation: the first call below takes the failure, the second the
        // hang, and the third finds nothing left and gets the ordinary answer.
        backend.script(c.operation, ScriptedOutcome::fail(scripted));
        backend.script(c.operation, ScriptedOutcome::hang());

        auto failed = c.start(client);
        auto hung = c.start(client);
        // For Initialize and SignIn this repeats what sign_in() already did; it succeeds because
        // repeats are idempotent by default.
        auto normal = c.start(client);
        // Returns although one call stays open, since a hang without a time-out leaves nothing
        // due.
        settle();
        ASSERT_TRUE(failed.done());
        EXPECT_EQ(failed.error(), scripted);
        EXPECT_FALSE(hung.done()) << "a hang is only ended by a time-out";
        ASSERT_TRUE(normal.done());
        EXPECT_EQ(normal.error(), std::nullopt) << "the script was used up";
    }
}

TEST_F(OnlineTest, ScriptedErrorKindsReachTheCallerWithCodeAndMessage) {
    sign_in();
    const std::vector<OnlineError> errors = {
        OnlineError::authentication(10, "token expired"),
        OnlineError::request_failed(503, "Service unavailable"),
        OnlineError::cloud_function(422, "Invalid argument"),
        OnlineError::cancelled(),
        OnlineError::generic("Something else"),
    };
    // Scripted by function name here, not by operation. All five failures are queued up front and
    // the loop below meets them in the same order.
    for (const auto& error : errors) backend.script_function("GetServerTime", ScriptedOutcome::fail(error));
    for (const auto& error : errors) {
        auto result = await(client.call_function("GetServerTime", {}));
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), error);
        // value() on a failed result throws an OnlineFailure carrying the error. The inner catch
        // compares that error and rethrows, because EXPECT_THROW must still see the exception
        // leave the block.
        EXPECT_THROW(
            {
                try {
                    (void)result.value();
                } catch (const OnlineFailure& failure) {
                    EXPECT_EQ(failure.error(), error);
                    throw;
                }
            },
            OnlineFailure);
    }
}

TEST_F(OnlineTest, NetworkOffFailsEveryCallAsARequestFailure) {
    sign_in();
    // CloudKeys is one of the operations refused in the loop below, so this outcome must still be
    // queued when the network returns.
    backend.script(OnlineOperation::CloudKeys, ScriptedOutcome::fail(OnlineError::generic("scripted")));
    backend.set_network(false);
    // Nothing is skipped this time: even repeating Initialize and SignIn, which succeeds with the
    // network on, is refused.
    for (const auto& c : every_operation()) {
        auto call = c.start(client);
        settle();
        ASSERT_TRUE(call.done()) << to_string(c.operation);
        EXPECT_EQ(call.error(),
                  OnlineError::request_failed(online_code::network_unavailable, "Network unavailable"))
            << to_string(c.operation);
    }
    backend.set_network(true);
    EXPECT_EQ(await(client.cloud_keys()).error().message, "scripted") << "refused calls leave scripts alone";
    EXPECT_TRUE(await(client.cloud_keys()).ok());
}

TEST_F(OnlineTest, ExpiredTimeOutCompletesAsCancelledAndTheLateReplyIsDropped) {
    sign_in();
    // The hang goes to the 3000 ms call and the reply delayed by 5000 ms to the 1000 ms call, as
    // that is the order they are sent in.
    backend.script_function("GetServerTime", ScriptedOutcome::hang());
    backend.script_function("GetServerTime", ScriptedOutcome::answer().after(5000));

    auto hung = client.call_function("GetServerTime", {}, 3000ms);
    auto slow = client.call_function("GetServerTime", {}, 1000ms);
    int slow_calls = 0;
    slow.then([&](Result<nlohmann::json>) { ++slow_calls; });

    // Both calls were sent at the same virtual instant. 999 + 1 reaches the limit of slow and a
    // further 1999 + 1 reaches 3000 for hung, so each limit is checked one millisecond before and
    // exactly on it.
    backend.advance(999);
    EXPECT_FALSE(slow.done());
    backend.advance(1);
    ASSERT_TRUE(slow.done());
    EXPECT_EQ(slow.result().error(), OnlineError::cancelled());
    backend.advance(1999);
    EXPECT_FALSE(hung.done());
    backend.advance(1);
    ASSERT_TRUE(hung.done());
    EXPECT_TRUE(hung.result().failed_with(Kind::Cancelled));

    // Moves past 5000 ms, where the late reply falls due. It must neither run the callback a
    // second time nor replace the Cancelled result.
    settle();
    EXPECT_EQ(slow_calls, 1);
    EXPECT_TRUE(slow.result().failed_with(Kind::Cancelled));
    const auto records = backend.calls(OnlineOperation::CallFunction);
    ASSERT_EQ(records.size(), 2u);
    // Records are in sending order, so index 1 is slow. It counts as completed at its time-out,
    // 1000 ms after sending, not at 5000.
    EXPECT_EQ(records[1].completed_ms - records[1].sent_ms, 1000);
    EXPECT_EQ(records[1].error, OnlineError::cancelled());
}

TEST_F(OnlineTest, ServerTimeFollowsTheServerClockNotTheCaller) {
    sign_in();
    auto reply = await(client.call_function("GetServerTime", {})).value();
    EXPECT_EQ(reply, (nlohmann::json{{"timestamp", 1'704'067'200'000},
                                     {"formattedDate", "2024-01-01T00:00:00.000Z"}}));

    backend.set_server_time_ms(1'709'251'199'000);  // 2024-02-29T23:59:59Z
    // No latency is set yet, so the call adds no time of its own and the reply shows exactly these
    // 123 ms.
    backend.advance_server_time_ms(123);
    EXPECT_EQ(
        await(client.call_function("GetServerTime", {})).value(),
        (nlohmann::json{{"timestamp", 1'709'251'199'123}, {"formattedDate", "2024-02-29T23:59:59.123Z"}}));

    // The server clock ticks with the backend clock, so a reply carries the time it was due.
    backend.set_function_latency("GetServerTime", 877);
    auto later = await(client.call_function("GetServerTime", {})).value();
    EXPECT_EQ(later["timestamp"], 1'709'251'200'000);
    EXPECT_EQ(later["formattedDate"], "2024-03-01T00:00:00.000Z");
    EXPECT_EQ(backend.server_time_ms(), 1'709'251'200'000);
}

TEST_F(OnlineTest, MalformedTimestampRepliesCanBeScripted) {
    sign_in();
    // The four outcomes are consumed in this order by the four GetServerTime calls below.
    backend.script_function("GetServerTime", ScriptedOutcome::without_field("timestamp"));
    // The right digits but as a string, and on the next line a fractional number. Both calls still
    // succeed with the field as sent, so a caller has to check its type before using it.
    backend.script_function("GetServerTime", ScriptedOutcome::with_field("timestamp", "1704067200000"));
    backend.script_function("GetServerTime", ScriptedOutcome::with_field("timestamp", 17.5));
    backend.script_function("GetServerTime", ScriptedOutcome::reply_text("<html>502 Bad Gateway</html>"));

    auto missing = await(client.call_function("GetServerTime", {})).value();
    EXPECT_FALSE(missing.contains("timestamp"));
    EXPECT_EQ(missing["formattedDate"], "2024-01-01T00:00:00.000Z") << "the rest of the reply stays";
    EXPECT_TRUE(await(client.call_function("GetServerTime", {})).value()["timestamp"].is_string());
    EXPECT_TRUE(await(client.call_function("GetServerTime", {})).value()["timestamp"].is_number_float());
    // call_function needs a JSON body, so this text makes the call fail, with the raw body quoted
    // in the message.
    auto not_json = await(client.call_function("GetServerTime", {}));
    ASSERT_FALSE(not_json.ok());
    EXPECT_EQ(not_json.error().kind, Kind::Generic);
    EXPECT_EQ(not_json.error().code, online_code::malformed_reply);
    EXPECT_NE(not_json.error().message.find("<html>502 Bad Gateway</html>"), std::string::npos);

    // A module function answers text, so a text reply comes through as it is.
    backend.script_function("SayHello", ScriptedOutcome::reply_text("{not json"));
    EXPECT_EQ(await(client.call_module_function("Tools", "SayHello", {})).value(), "{not json");
}

TEST_F(OnlineTest, RepliesArriveInDueOrderOnTheBackendThread) {
    sign_in();
    // The first call waits 300 ms and the second 100, so replies in sending order would fail. The
    // timestamps, 100 and 300 ms past the starting server time, show when each reply was made.
    backend.script_function("GetServerTime", ScriptedOutcome::answer().after(300));
    backend.script_function("GetServerTime", ScriptedOutcome::answer().after(100));
    std::vector<std::pair<std::string, std::int64_t>> arrivals;
    // Writes to a local by reference, so the callbacks must have run before the test ends;
    // settle() below sees to that.
    client.call_function("GetServerTime", {}).then([&](Result<nlohmann::json> r) {
        arrivals.emplace_back("first", r.value()["timestamp"].get<std::int64_t>());
    });
    client.call_function("GetServerTime", {}).then([&](Result<nlohmann::json> r) {
        arrivals.emplace_back("second", r.value()["timestamp"].get<std::int64_t>());
    });
    settle();
    const std::vector<std::pair<std::string, std::int64_t>> expected = {{"second", 1'704'067'200'100},
                                                                        {"first", 1'704'067'200'300}};
    EXPECT_EQ(arrivals, expected);

    for (const auto& record : backend.calls(OnlineOperation::CallFunction)) {
        EXPECT_EQ(record.name, "GetServerTime");
        EXPECT_EQ(record.caller_thread, std::this_thread::get_id());
        EXPECT_EQ(record.completion_thread, backend.thread_id());
        // Without this, the check above would also pass if the backend completed calls on the
        // test's own thread.
        EXPECT_NE(record.completion_thread, std::this_thread::get_id());
    }
}

TEST_F(OnlineTest, RegisteredHandlersAnswerAndTheirFailuresBecomeCloudFunctionErrors) {
    // Set before signing in, so that the session and the player_id handed to handlers both carry
    // it.
    backend.set_player_id("tester");
    sign_in();
    backend.register_function("Add", [](const CloudFunctionCall& call) {
        return nlohmann::json{{"sum", call.args["a"].get<int>() + call.args["b"].get<int>()},
                              {"player", call.player_id},
                              {"at", call.server_time_ms}};
    });
    // The return type is spelled out because a body that only throws would be deduced as void.
    backend.register_function("Refuse", [](const CloudFunctionCall&) -> nlohmann::json {
        throw OnlineFailure(OnlineError::cloud_function(7, "not today"));
    });
    backend.register_function("Crash", [](const CloudFunctionCall&) -> nlohmann::json {
        throw std::runtime_error("index out of range");
    });
    backend.register_module_function("Tools", "Echo",
                                     [](const CloudFunctionCall& call) { return call.args["text"]; });
    backend.register_module_function("Tools", "Stats", [](const CloudFunctionCall& call) {
        return nlohmann::json{{"module", call.module}};
    });

    EXPECT_EQ(await(client.call_function("Add", {{"a", 2}, {"b", 3}})).value(),
              (nlohmann::json{{"sum", 5}, {"player", "tester"}, {"at", 1'704'067'200'000}}));
    EXPECT_EQ(await(client.call_function("Refuse", {})).error(), OnlineError::cloud_function(7, "not today"));
    // An OnlineFailure, as in Refuse, keeps its own code and message. Another exception, like this
    // runtime_error, gets the function_exception code and its what() text as the message.
    EXPECT_EQ(await(client.call_function("Crash", {})).error(),
              OnlineError::cloud_function(online_code::function_exception, "index out of range"));
    EXPECT_EQ(
        await(client.call_function("Nope", {})).error(),
        OnlineError::cloud_function(online_code::function_not_found, "Cloud function 'Nope' not found"));

    EXPECT_EQ(await(client.call_module_function("Tools", "Echo", {{"text", "hi there"}})).value(),
              "hi there");
    // Module functions answer text. A JSON string such as Echo's arrives without quotes, while an
    // object is turned into its compact JSON text.
    EXPECT_EQ(await(client.call_module_function("Tools", "Stats", {})).value(), R"({"module":"Tools"})");
    // Echo is registered under Tools only: a handler is found by module and name together.
    EXPECT_EQ(await(client.call_module_function("Other", "Echo", {})).error().code,
              online_code::function_not_found);
    // Neither SayHello nor HelloWorld is registered in this test; the backend answers them by
    // itself, and SayHello does so under a module name that was never set up.
    EXPECT_EQ(await(client.call_module_function("Any", "SayHello", {})).value(), "Hello World");
    EXPECT_EQ(await(client.call_function("HelloWorld", {})).value(), "Hello World");

    const auto records = backend.calls(OnlineOperation::CallModuleFunction);
    ASSERT_FALSE(records.empty());
    // The record joins module and function with a slash, and index 0 is the first module call
    // sent, the successful Echo.
    EXPECT_EQ(records[0].name, "Tools/Echo");
    EXPECT_EQ(records[0].args, (nlohmann::json{{"text", "hi there"}}));
}

}  // namespace
}  // namespace engine::testing
