/*
 * Runs the HTTP client against loopback servers and checks how transfers are classified, bounded,
 * aborted and handed back. A result is first posted to the Dispatcher; the completion runs and
 * done() turns true only when the test drains it on its own thread. Tests therefore either pump
 * the dispatcher until a request is done, or wait without draining to act while the result is
 * still in between. The fixture shares one plain server and one client per test, while the TLS
 * test sets up its own, as its cases need different certificate settings.
 */
#include "engine/net/curl_http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "engine/core/dispatcher.h"
#include "tests/engine/net/loopback_server.h"
#include "tests/engine/net/tls_loopback_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;
using ::testing::HasSubstr;

// Longer than the time-outs of 1, 5 and 10 s, so a stuck request of that kind ends with its own
// error before the wait gives up. The 60 s requests outlast it on purpose of their tests: only an
// abort can end them in time.
constexpr auto kDeadline = 15s;

std::optional<std::string> route(const std::string& path) {
    if (path == "/ok") return LoopbackServer::response(200, "OK", {}, "fine");
    if (path == "/missing") return LoopbackServer::response(404, "Not Found");
    if (path == "/broken") return LoopbackServer::response(500, "Internal Server Error");
    if (path == "/moved") return LoopbackServer::response(302, "Found", "Location: /ok\r\n");
    if (path == "/loop") return LoopbackServer::response(302, "Found", "Location: /loop\r\n");
    if (path == "/big") {
        // 8 << 20 is 8,388,608 bytes, too much to arrive in one piece, so the client has to
        // assemble the body. Being static, it is built only once.
        static const std::string body(8 << 20, 'x');
        return LoopbackServer::response(200, "OK", {}, body);
    }
    return std::nullopt;  // never answers
}

// Gives OwnerToken something to track whose lifetime the test controls.
struct Owner : Tracked {};

class CurlHttpClientTest : public ::testing::Test {
protected:
    // Pumps the dispatcher like the frame loop would, until cond holds or the deadline passes.
    bool drain_until(const std::function<bool()>& cond) {
        // A steady clock keeps the deadline unaffected by changes to the system time.
        const auto until = std::chrono::steady_clock::now() + kDeadline;
        while (std::chrono::steady_clock::now() < until) {
            dispatcher.drain();
            if (cond()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    // Waits without draining, so a result can be caught sitting in the dispatcher.
    bool wait_until(const std::function<bool()>& cond) {
        const auto until = std::chrono::steady_clock::now() + kDeadline;
        while (std::chrono::steady_clock::now() < until) {
            if (cond()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    // True as soon as anything is pending, whichever request it belongs to, so it tells something
    // definite only while a single request is under way.
    bool posted() {
        return wait_until([&] { return dispatcher.pending() > 0; });
    }

    // The order of these members matters. The client takes the dispatcher by reference and is
    // declared last, so it is destroyed first, while the dispatcher and the server still exist.
    // The optional lets a test destroy the client early.
    Dispatcher dispatcher;
    LoopbackServer server{route};
    std::optional<CurlHttpClient> client{std::in_place, dispatcher};
};

// A status of 400 or above gives HttpError with the status line as its text. A followed redirect
// reports the final answer, so /moved ends with 200 and not 302.
TEST_F(CurlHttpClientTest, ClassifiesServerResponses) {
    struct Case {
        const char* path;
        HttpResultKind kind;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {"/ok", HttpResultKind::Success, 200, ""},
        {"/missing", HttpResultKind::HttpError, 404, "HTTP/1.1 404 Not Found"},
        {"/broken", HttpResultKind::HttpError, 500, "HTTP/1.1 500 Internal Server Error"},
        {"/moved", HttpResultKind::Success, 200, ""},
        {"/big", HttpResultKind::Success, 200, ""},
    };
    // All at once: the worker runs them side by side.
    std::vector<std::shared_ptr<HttpRequest>> requests;
    // Requests may finish in any order, so each callback writes to the slot of its own index.
    std::vector<std::optional<HttpResult>> completed(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        requests.push_back(client->get(server.url(cases[i].path), 10, {},
                                       [&completed, i](const HttpResult& r) { completed[i] = r; }));
    }
    ASSERT_TRUE(drain_until(
        [&] { return std::all_of(requests.begin(), requests.end(), [](auto& r) { return r->done(); }); }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        const HttpResult& result = requests[i]->result();
        EXPECT_EQ(result.kind, cases[i].kind);
        EXPECT_EQ(result.status, cases[i].status);
        EXPECT_EQ(result.error, cases[i].error);
        ASSERT_TRUE(completed[i].has_value());
        EXPECT_EQ(completed[i]->kind, result.kind);
    }
}

TEST_F(CurlHttpClientTest, RedirectsAreBounded) {
    auto request = client->get(server.url("/loop"), 10);
    ASSERT_TRUE(drain_until([&] { return request->done(); }));
    EXPECT_EQ(request->result().kind, HttpResultKind::NetworkError);
    EXPECT_THAT(request->result().error, HasSubstr("redirects"));
    // The first request is not a redirect, hence the extra one: a limit of 5 would give 6 hits.
    EXPECT_EQ(server.requests("/loop"), CurlHttpClient::Settings{}.max_redirects + 1);
}

// None of these targets yields an HTTP response, so the status stays 0 and only the error text
// tells the causes apart.
TEST_F(CurlHttpClientTest, UnreachableOrUnsupportedTargetsAreNetworkErrors) {
    struct Case {
        std::string url;
        const char* error;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(LoopbackServer::closed_port()) + "/", "Failed to connect"},
        {"file:///etc/hostname", "not supported"},
        {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/", "not supported"},
        {"", "URL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = client->get(c.url, 5);
        ASSERT_TRUE(drain_until([&] { return request->done(); }));
        EXPECT_EQ(request->result().kind, HttpResultKind::NetworkError);
        EXPECT_EQ(request->result().status, 0);
        EXPECT_THAT(request->result().error, HasSubstr(c.error));
    }
    // The ftp case points at the live server's port, so a count of 0 shows that it was not turned
    // into an HTTP request.
    EXPECT_EQ(server.requests("/"), 0);
}

TEST_F(CurlHttpClientTest, SilentServerTimesOutAtTheGivenTimeout) {
    const auto started = std::chrono::steady_clock::now();
    auto request = client->get(server.url("/silent"), 1);
    ASSERT_TRUE(drain_until([&] { return request->done(); }));
    const auto elapsed = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(request->result().kind, HttpResultKind::NetworkError);
    EXPECT_THAT(request->result().error, HasSubstr("timed out"));
    // Seconds, not milliseconds, reach libcurl.
    EXPECT_GE(elapsed, 900ms);
}

TEST_F(CurlHttpClientTest, CompletionRunsOnlyInsideDrainOnTheDrainingThread) {
    std::optional<std::thread::id> ran_on;
    auto request = client->get(server.url("/ok"), 10, {},
                               [&](const HttpResult&) { ran_on = std::this_thread::get_id(); });
    // The transfer is over at this point, yet neither the callback nor done() may show it before
    // the drain.
    ASSERT_TRUE(posted());
    EXPECT_FALSE(ran_on.has_value());
    EXPECT_FALSE(request->done());

    dispatcher.drain();
    ASSERT_TRUE(ran_on.has_value());
    EXPECT_EQ(*ran_on, std::this_thread::get_id());
    EXPECT_TRUE(request->done());
}

TEST_F(CurlHttpClientTest, CompletionOfADeadOwnerIsDropped) {
    auto owner = std::make_unique<Owner>();
    int calls = 0;
    auto request =
        client->get(server.url("/ok"), 10, OwnerToken(*owner), [&](const HttpResult&) { ++calls; });
    ASSERT_TRUE(posted());
    // The owner has to die between posting and draining: the token is thus checked when the
    // completion is delivered, not only when the request is made or the result posted.
    owner.reset();
    dispatcher.drain();

    EXPECT_EQ(calls, 0);
    // Anyone else holding the handle still sees how it ended.
    EXPECT_TRUE(request->done());
    EXPECT_EQ(request->result().kind, HttpResultKind::Success);
}

// A successful result is already waiting when the abort comes. The abort still wins: the drain
// neither runs the callback nor marks the request done, so an aborted request keeps done() false.
TEST_F(CurlHttpClientTest, AbortAfterTheResultWasPostedSuppressesIt) {
    int calls = 0;
    auto request = client->get(server.url("/ok"), 10, {}, [&](const HttpResult&) { ++calls; });
    ASSERT_TRUE(posted());
    request->abort();
    dispatcher.drain();

    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(request->done());
    EXPECT_TRUE(request->aborted());
}

TEST_F(CurlHttpClientTest, AbortInFlightReleasesTheConnection) {
    int calls = 0;
    // A time-out far beyond the wait below: the hang-up can only come from the abort.
    auto request = client->get(server.url("/silent"), 60, {}, [&](const HttpResult&) { ++calls; });
    // The server must have received the request before the abort, or there might be no open
    // connection whose hang-up it could count.
    ASSERT_TRUE(wait_until([&] { return server.requests("/silent") == 1; }));
    request->abort();

    ASSERT_TRUE(wait_until([&] { return server.hang_ups() == 1; }));
    dispatcher.drain();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(request->done());
}

// Covers both states a request can be in when its client goes: finished but not yet delivered, and
// still in flight.
TEST_F(CurlHttpClientTest, DestructionAbortsOutstandingRequestsWithoutWaitingForTimeouts) {
    int calls = 0;
    auto finished = client->get(server.url("/ok"), 60, {}, [&](const HttpResult&) { ++calls; });
    // Waits before the second request starts, so the pending result can only be that of the first.
    ASSERT_TRUE(posted());
    auto hanging = client->get(server.url("/silent"), 60, {}, [&](const HttpResult&) { ++calls; });
    ASSERT_TRUE(wait_until([&] { return server.requests("/silent") == 1; }));

    const auto started = std::chrono::steady_clock::now();
    client.reset();
    // Well under the 60 s time-out, so a destructor that sat out the hanging transfer would fail
    // here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);

    // The result of the first request outlives the client in the dispatcher, so draining it now
    // must not run its callback. It counts as aborted although its transfer had succeeded.
    dispatcher.drain();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(finished->aborted());
    EXPECT_TRUE(hanging->aborted());
    EXPECT_TRUE(wait_until([&] { return server.hang_ups() == 1; }));
}

TEST(CurlHttpClientTls, VerifiesThePeerAndTheHostName) {
    test::TlsLoopbackServer server;
    if (!server.running()) GTEST_SKIP() << "the openssl tool is not available";
    const std::string port = std::to_string(server.port());

    struct Case {
        const char* name;
        std::string ca_file;
        std::string url;
        HttpResultKind kind;
        const char* error;
    };
    // Neighbouring cases differ in one thing: the first two in the CA file, the last two in the
    // host of the URL. Each failure thus has a single cause, either the missing trust or the name,
    // since the certificate is accepted for localhost but not for 127.0.0.1.
    const Case cases[] = {
        {"untrusted self-signed", "", "https://localhost:" + port + "/", HttpResultKind::NetworkError,
         "certificate"},
        {"trusted, matching name", server.certificate_file(), "https://localhost:" + port + "/",
         HttpResultKind::Success, ""},
        {"trusted, other name", server.certificate_file(), "https://127.0.0.1:" + port + "/",
         HttpResultKind::NetworkError, "127.0.0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The CA file is fixed when a client is built, so each case gets its own. The dispatcher
        // comes first because the client refers to it and must be destroyed before it.
        Dispatcher dispatcher;
        CurlHttpClient client(dispatcher, {.ca_file = c.ca_file});
        auto request = client.get(c.url, 10);
        const auto until = std::chrono::steady_clock::now() + kDeadline;
        while (!request->done() && std::chrono::steady_clock::now() < until) {
            dispatcher.drain();
            std::this_thread::sleep_for(2ms);
        }
        // The loop also ends at the deadline, and result() is only read once the request is known
        // to be done.
        ASSERT_TRUE(request->done());
        EXPECT_EQ(request->result().kind, c.kind);
        EXPECT_THAT(request->result().error, HasSubstr(c.error));
    }
}

}  // namespace
}  // namespace engine
