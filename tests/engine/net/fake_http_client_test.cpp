/*
 * Exercises the scripted HTTP client together with a real Dispatcher on a clock that moves only
 * when a test calls advance() or run_until_idle(). A request passes through two stages: once its
 * outcome falls due, the client posts the result to the dispatcher, and only drain() runs the
 * callback and makes the request done. Tests look between the two stages to pin down timing,
 * order, aborts, dead owners and the in-flight counts. The fixture declares the dispatcher before
 * the client because the client is built on it and must be destroyed first.
 */
#include "engine/net/fake_http_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/dispatcher.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Outcome = FakeHttpOutcome;

constexpr const char* kUrl = "http://example.test:8080/ping";

// Derives from Tracked so that an OwnerToken can tell when the object has been destroyed.
struct Owner : Tracked {};

class FakeHttpClientTest : public ::testing::Test {
protected:
    Dispatcher dispatcher;
    FakeHttpClient fake{dispatcher};
};

TEST_F(FakeHttpClientTest, EachOutcomeArrivesWhenDueAndOnlyThroughTheDispatcher) {
    struct Case {
        const char* name;
        Outcome outcome;
        int timeout_seconds;
        std::chrono::milliseconds due;
        HttpResultKind kind;
        int status;
        const char* error;
    };
    // The time-out competes with the scripted delay and the earlier one wins: a 5000 ms reply
    // under a 2 s limit ends at 2000 ms as a network error. Network errors carry status 0, while
    // HTTP errors keep their status and put the status line in the error text.
    const Case cases[] = {
        {"ok", Outcome::respond(200, 150ms), 3, 150ms, HttpResultKind::Success, 200, ""},
        {"404", Outcome::respond(404, 10ms), 3, 10ms, HttpResultKind::HttpError, 404,
         "HTTP/1.1 404 Not Found"},
        {"500", Outcome::respond(500), 3, 0ms, HttpResultKind::HttpError, 500,
         "HTTP/1.1 500 Internal Server Error"},
        {"resolve", Outcome::resolve_failure(20ms), 3, 20ms, HttpResultKind::NetworkError, 0,
         "Could not resolve host: example.test"},
        {"refused", Outcome::connection_refused(), 3, 0ms, HttpResultKind::NetworkError, 0,
         "Failed to connect to example.test port 8080 after 0 ms: Connection refused"},
        {"hang", Outcome::hang(), 3, 3000ms, HttpResultKind::NetworkError, 0,
         "Operation timed out after 3000 milliseconds with 0 bytes received"},
        {"slower than the time-out", Outcome::respond(200, 5000ms), 2, 2000ms, HttpResultKind::NetworkError,
         0, "Operation timed out after 2000 milliseconds with 0 bytes received"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These hide the fixture's members on purpose, so each case starts with an empty
        // dispatcher, a clock at zero and no leftover script.
        Dispatcher dispatcher;
        FakeHttpClient fake{dispatcher};
        fake.script(kUrl, c.outcome);
        std::optional<HttpResult> completed;
        auto request = fake.get(kUrl, c.timeout_seconds, {}, [&](const HttpResult& r) { completed = r; });

        // Stops one millisecond short of the due time to show that nothing arrives early. For "ok"
        // that is 149 ms, and the single millisecond below completes the 150. Cases due at once
        // have no earlier moment to check.
        if (c.due > 0ms) {
            fake.advance(c.due - 1ms);
            dispatcher.drain();
            EXPECT_FALSE(request->done());
        }
        // An advance of zero is still needed for outcomes due at once, because get() alone does
        // not deliver them. Afterwards exactly one result waits in the dispatcher and the callback
        // has not run.
        fake.advance(c.due > 0ms ? 1ms : 0ms);
        EXPECT_FALSE(completed.has_value());
        EXPECT_EQ(dispatcher.pending(), 1u);
        dispatcher.drain();

        ASSERT_TRUE(completed.has_value());
        ASSERT_TRUE(request->done());
        EXPECT_EQ(completed->kind, c.kind);
        EXPECT_EQ(completed->status, c.status);
        EXPECT_EQ(completed->error, c.error);
    }
}

// The queued 200 is good for two requests, so the first two take it, the third falls back to the
// standing 404, and a URL with no script gets the default 503.
TEST_F(FakeHttpClientTest, QueuedScriptsComeBeforeTheStandingScriptAndTheDefault) {
    fake.set_default(Outcome::respond(503));
    fake.script(kUrl, Outcome::respond(404));
    fake.script_next(kUrl, Outcome::respond(200), 2);

    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 3; ++i) {
        requests.push_back(fake.get(kUrl, 3));
        // Moves the clock between requests so that the log can be checked for issue times: the
        // second request goes out at 100 ms.
        fake.advance(100ms);
    }
    requests.push_back(fake.get("http://other.test/", 5));
    fake.run_until_idle();
    dispatcher.drain();

    EXPECT_EQ(requests[0]->result().status, 200);
    EXPECT_EQ(requests[1]->result().status, 200);
    EXPECT_EQ(requests[2]->result().status, 404);
    EXPECT_EQ(requests[3]->result().status, 503);

    EXPECT_EQ(fake.request_count(kUrl), 3);
    ASSERT_EQ(fake.requests().size(), 4u);
    EXPECT_EQ(fake.requests()[1].url, kUrl);
    EXPECT_EQ(fake.requests()[1].timeout_seconds, 3);
    EXPECT_EQ(fake.requests()[1].issued_at, 100ms);
    EXPECT_EQ(fake.requests()[3].timeout_seconds, 5);
}

// The request issued first is due last, at 300 ms against 100 ms. One advance passes both due
// times, so issue order would give "a", "b" and due order gives "b", "a".
TEST_F(FakeHttpClientTest, ResultsFallingDueTogetherArriveInDueOrder) {
    fake.script("http://a.test/", Outcome::respond(200, 300ms));
    fake.script("http://b.test/", Outcome::respond(200, 100ms));
    std::vector<std::string> order;
    auto a = fake.get("http://a.test/", 3, {}, [&](const HttpResult&) { order.push_back("a"); });
    auto b = fake.get("http://b.test/", 3, {}, [&](const HttpResult&) { order.push_back("b"); });
    fake.advance(1s);
    dispatcher.drain();
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
}

// Covers the three points at which a completion can be lost: aborted before it is due, aborted
// after posting but before the drain, and an owner destroyed while the result waits. An aborted
// request never becomes done. The orphaned one does, since only its callback is skipped, and it is
// not counted as an abort.
TEST_F(FakeHttpClientTest, AbortedOrOrphanedRequestsGetNoCompletion) {
    fake.script(kUrl, Outcome::respond(200, 100ms));
    int calls = 0;
    const auto count = [&](const HttpResult&) { ++calls; };

    auto before_due = fake.get(kUrl, 3, {}, count);
    auto while_posted = fake.get(kUrl, 3, {}, count);
    auto owner = std::make_unique<Owner>();
    auto orphaned = fake.get(kUrl, 3, OwnerToken(*owner), count);
    EXPECT_EQ(fake.in_flight(), 3);

    before_due->abort();
    // Brings the two remaining requests to their due time, so both results are already posted when
    // the abort and the owner's destruction follow.
    fake.advance(100ms);
    while_posted->abort();
    owner.reset();
    dispatcher.drain();

    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(before_due->done());
    EXPECT_FALSE(while_posted->done());
    EXPECT_TRUE(orphaned->done());
    EXPECT_EQ(fake.aborts(), 2);
    EXPECT_EQ(fake.in_flight(), 0);
    EXPECT_EQ(fake.max_in_flight(), 3);
}

// Draining after each request ends it before the next begins, so three requests in a row still
// peak at one.
TEST_F(FakeHttpClientTest, MaxInFlightCountsOnlyOverlappingRequests) {
    fake.script(kUrl, Outcome::respond(200, 50ms));
    for (int i = 0; i < 3; ++i) {
        auto request = fake.get(kUrl, 3);
        fake.advance(50ms);
        dispatcher.drain();
        ASSERT_TRUE(request->done());
    }
    EXPECT_EQ(fake.max_in_flight(), 1);

    // Posted but not yet drained is still in flight for the game.
    auto first = fake.get(kUrl, 3);
    fake.advance(50ms);
    // The first request's result is posted but not drained here, so the second overlaps it and the
    // peak rises to two.
    auto second = fake.get(kUrl, 3);
    EXPECT_EQ(fake.max_in_flight(), 2);
}

// A time-out of 0 sets no limit, so a hung request has no due time at all. run_until_idle() must
// still return with it outstanding, and a whole day on the clock does not finish it.
TEST_F(FakeHttpClientTest, HangWithoutTimeoutNeverEnds) {
    fake.script(kUrl, Outcome::hang());
    auto forever = fake.get(kUrl, 0);
    auto quick = fake.get("http://other.test/", 0);
    fake.run_until_idle();
    fake.advance(24h);
    dispatcher.drain();
    EXPECT_TRUE(quick->done());
    EXPECT_FALSE(forever->done());
    EXPECT_EQ(fake.in_flight(), 1);
}

TEST(FakeHttpClientLifetime, DestructionDropsResultsStillInTheDispatcher) {
    Dispatcher dispatcher;
    int calls = 0;
    // Held outside the inner scope so that the request can be inspected after its client is gone.
    std::shared_ptr<HttpRequest> request;
    {
        FakeHttpClient fake{dispatcher};
        request = fake.get(kUrl, 3, {}, [&](const HttpResult&) { ++calls; });
        // Posts the result without running it, which leaves one entry in the dispatcher when the
        // client is destroyed. The later drain must neither call back nor touch the dead client,
        // and the request reads as aborted.
        fake.advance(0ms);
        ASSERT_EQ(dispatcher.pending(), 1u);
    }
    dispatcher.drain();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(request->aborted());
}

}  // namespace
}  // namespace engine
