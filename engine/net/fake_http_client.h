#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/net/http_client.h"

namespace engine {

// What the fake does with one request. A latency at or beyond the request's time-out turns
// any outcome into a time-out, as it would on the wire.
struct FakeHttpOutcome {
    enum class Kind { Respond, ResolveFailure, ConnectionRefused, Hang };

    Kind kind = Kind::Respond;
    int status = 200;
    std::chrono::milliseconds latency{0};

    static FakeHttpOutcome respond(int status, std::chrono::milliseconds latency = {});
    static FakeHttpOutcome resolve_failure(std::chrono::milliseconds latency = {});
    static FakeHttpOutcome connection_refused(std::chrono::milliseconds latency = {});
    // Never answers: ends as a network error when the request's time-out runs out, or never
    // when it has none.
    static FakeHttpOutcome hang();
};

struct FakeHttpRecord {
    std::string url;
    int timeout_seconds = 0;
    std::chrono::milliseconds issued_at{0};
};

// A scripted stand-in for the real client on a virtual real-time clock that the test
// advances. Results are posted to the dispatcher when they fall due, like the real client's,
// so they still arrive only when the game thread drains it. Game thread only.
class FakeHttpClient final : public HttpClient {
public:
    explicit FakeHttpClient(Dispatcher& dispatcher);
    ~FakeHttpClient() override;
    FakeHttpClient(const FakeHttpClient&) = delete;
    FakeHttpClient& operator=(const FakeHttpClient&) = delete;

    // The outcome of every later request for url that no script_next entry claims.
    void script(const std::string& url, FakeHttpOutcome outcome);
    // Queues an outcome for the next count requests for url, ahead of script().
    void script_next(const std::string& url, FakeHttpOutcome outcome, int count = 1);
    // For URLs with no script; a 200 unless set.
    void set_default(FakeHttpOutcome outcome);

    // Moves the virtual clock on and posts every result that has fallen due, earliest first.
    void advance(std::chrono::milliseconds elapsed);
    // Advances to the last pending result that will ever come and posts everything.
    void run_until_idle();
    std::chrono::milliseconds now() const { return now_; }

    const std::vector<FakeHttpRecord>& requests() const { return records_; }
    int request_count(std::string_view url) const;
    // Requests handed out that are neither done nor aborted.
    int in_flight() const;
    int max_in_flight() const { return max_in_flight_; }
    // Requests aborted before their result was handed over.
    int aborts() const;

private:
    struct Pending {
        std::shared_ptr<HttpRequest> request;
        std::optional<std::chrono::milliseconds> due;  // empty: never
        HttpResult result;
        std::uint64_t sequence = 0;
    };

    void begin(const std::shared_ptr<HttpRequest>& request) override;
    FakeHttpOutcome take_outcome(const std::string& url);
    void post_due();

    Dispatcher& dispatcher_;
    std::chrono::milliseconds now_{0};
    FakeHttpOutcome default_outcome_;
    std::map<std::string, FakeHttpOutcome, std::less<>> scripts_;
    std::map<std::string, std::deque<FakeHttpOutcome>, std::less<>> queued_;
    std::vector<FakeHttpRecord> records_;
    std::vector<std::shared_ptr<HttpRequest>> issued_;
    std::vector<Pending> pending_;
    std::uint64_t next_sequence_ = 0;
    int max_in_flight_ = 0;
};

}  // namespace engine
