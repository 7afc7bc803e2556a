/*
 * Imitates an HTTP client on a hand-driven clock, with no network. Starting a request records it,
 * picks its outcome and settles its result and due time at once; moving the clock then posts
 * whatever has come due to the dispatcher. Outcomes queued for a URL are used first, then its
 * standing script, then the default. Issued requests and records are kept for the client's
 * lifetime, so the counters cover its whole history.
 */
#include "engine/net/fake_http_client.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace engine {

namespace {

struct Endpoint {
    std::string host;
    int port = 80;
};

// Enough of a URL to word errors the way libcurl does; the fake never connects anywhere.
Endpoint endpoint_of(std::string_view url) {
    Endpoint endpoint;
    std::string_view rest = url;
    if (const auto scheme_end = rest.find("://"); scheme_end != std::string_view::npos) {
        if (rest.substr(0, scheme_end) == "https") endpoint.port = 443;
        rest.remove_prefix(scheme_end + 3);
    }
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // Drops any user information, up to the last at sign.
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
    const auto colon = rest.rfind(':');
    const bool bracketed = !rest.empty() && rest.front() == '[';
    // Inside brackets a colon belongs to the IPv6 address. "[::1]:8443" has its last colon after
    // the bracket and gives port 8443; "[::1]" has it before, so the scheme's port stands.
    if (colon != std::string_view::npos && (!bracketed || rest.find(']') < colon)) {
        int port = 0;
        bool digits = colon + 1 < rest.size();
        for (char c : rest.substr(colon + 1)) {
            // Checking before the multiplication keeps the value at or below 65535 * 10 + 9, well
            // within an int. An empty or non-numeric port leaves the scheme's default, though the
            // text is still cut from the host.
            if (c < '0' || c > '9' || port > 65535) {
                digits = false;
                break;
            }
            port = port * 10 + (c - '0');
        }
        if (digits) endpoint.port = port;
        rest = rest.substr(0, colon);
    }
    if (bracketed && rest.size() >= 2 && rest.back() == ']') rest = rest.substr(1, rest.size() - 2);
    endpoint.host = std::string(rest);
    return endpoint;
}

HttpResult timed_out(std::chrono::milliseconds after) {
    return HttpResult::network_error(
        fmt::format("Operation timed out after {} milliseconds with 0 bytes received", after.count()));
}

}  // namespace

FakeHttpOutcome FakeHttpOutcome::respond(int status, std::chrono::milliseconds latency) {
    return {Kind::Respond, status, latency};
}

FakeHttpOutcome FakeHttpOutcome::resolve_failure(std::chrono::milliseconds latency) {
    return {Kind::ResolveFailure, 0, latency};
}

FakeHttpOutcome FakeHttpOutcome::connection_refused(std::chrono::milliseconds latency) {
    return {Kind::ConnectionRefused, 0, latency};
}

FakeHttpOutcome FakeHttpOutcome::hang() { return {Kind::Hang, 0, {}}; }

FakeHttpClient::FakeHttpClient(Dispatcher& dispatcher)
    : dispatcher_(dispatcher), default_outcome_(FakeHttpOutcome::respond(200)) {}

FakeHttpClient::~FakeHttpClient() {
    // This includes requests whose results are posted but not yet finished.
    for (auto& request : issued_)
        if (!request->done()) request->abort();
}

void FakeHttpClient::script(const std::string& url, FakeHttpOutcome outcome) {
    scripts_.insert_or_assign(url, outcome);
}

void FakeHttpClient::script_next(const std::string& url, FakeHttpOutcome outcome, int count) {
    // New outcomes line up behind those already queued; a count of zero or less adds none.
    auto& queue = queued_[url];
    for (int i = 0; i < count; ++i) queue.push_back(outcome);
}

void FakeHttpClient::set_default(FakeHttpOutcome outcome) { default_outcome_ = outcome; }

FakeHttpOutcome FakeHttpClient::take_outcome(const std::string& url) {
    // Each queued outcome serves one request. With two refusals queued over a scripted 200, the
    // first two requests are refused and the third gets 200.
    if (auto queued = queued_.find(url); queued != queued_.end() && !queued->second.empty()) {
        const FakeHttpOutcome outcome = queued->second.front();
        queued->second.pop_front();
        return outcome;
    }
    if (auto scripted = scripts_.find(url); scripted != scripts_.end()) return scripted->second;
    return default_outcome_;
}

void FakeHttpClient::begin(const std::shared_ptr<HttpRequest>& request) {
    // Measured before the request joins issued_, hence the added one.
    max_in_flight_ = std::max(max_in_flight_, in_flight() + 1);
    records_.push_back({request->url(), request->timeout_seconds(), now_});
    issued_.push_back(request);

    const FakeHttpOutcome outcome = take_outcome(request->url());
    std::optional<std::chrono::milliseconds> limit;
    if (request->timeout_seconds() > 0) limit = std::chrono::seconds(request->timeout_seconds());

    Pending pending{request, now_ + outcome.latency, {}, next_sequence_++};
    // A latency equal to the limit counts as a timeout: with a 10 second limit, 10000 ms times out
    // and 9999 ms responds.
    if (outcome.kind == FakeHttpOutcome::Kind::Hang || (limit && outcome.latency >= *limit)) {
        // A hang without a limit gets no due time, so it stays pending until aborted.
        pending.due = limit ? std::optional(now_ + *limit) : std::nullopt;
        if (limit) pending.result = timed_out(*limit);
    } else {
        const Endpoint endpoint = endpoint_of(request->url());
        switch (outcome.kind) {
            case FakeHttpOutcome::Kind::Respond:
                pending.result = outcome.status >= 400 ? HttpResult::http_error(outcome.status)
                                                       : HttpResult::success(outcome.status);
                break;
            case FakeHttpOutcome::Kind::ResolveFailure:
                pending.result = HttpResult::network_error("Could not resolve host: " + endpoint.host);
                break;
            case FakeHttpOutcome::Kind::ConnectionRefused:
                pending.result = HttpResult::network_error(
                    fmt::format("Failed to connect to {} port {} after {} ms: Connection refused",
                                endpoint.host, endpoint.port, outcome.latency.count()));
                break;
            // Handled by the branch above; listed so the switch names each kind.
            case FakeHttpOutcome::Kind::Hang:
                break;
        }
    }
    pending_.push_back(std::move(pending));
}

void FakeHttpClient::advance(std::chrono::milliseconds elapsed) {
    now_ += elapsed;
    post_due();
}

void FakeHttpClient::run_until_idle() {
    // Jumps the clock to the latest due time and never backwards. Aborted requests do not move it,
    // and hangs without a limit remain pending.
    for (const auto& pending : pending_)
        if (pending.due && !pending.request->aborted()) now_ = std::max(now_, *pending.due);
    post_due();
}

void FakeHttpClient::post_due() {
    // Due entries leave pending_ before any is posted, so the posting loop does not depend on that
    // list.
    std::vector<Pending> due;
    std::erase_if(pending_, [&](Pending& pending) {
        if (pending.request->aborted()) return true;
        if (!pending.due || *pending.due > now_) return false;
        due.push_back(std::move(pending));
        return true;
    });
    // Delivers by due time, with ties in the order begun: requests due at 300, 100 and 100 ms come
    // out second, third, first. Every entry here has a due time, so comparing the optionals
    // compares the times.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (auto& pending : due) {
        dispatcher_.post(
            [request = std::move(pending.request), result = std::move(pending.result)]() mutable {
                request->finish(std::move(result));
            });
    }
}

int FakeHttpClient::request_count(std::string_view url) const {
    return static_cast<int>(
        std::count_if(records_.begin(), records_.end(), [&](const auto& r) { return r.url == url; }));
}

int FakeHttpClient::in_flight() const {
    return static_cast<int>(std::count_if(issued_.begin(), issued_.end(), [](const auto& request) {
        // A request whose result is posted still counts until finish() has marked it done.
        return !request->done() && !request->aborted();
    }));
}

int FakeHttpClient::aborts() const {
    return static_cast<int>(std::count_if(issued_.begin(), issued_.end(), [](const auto& request) {
        // Aborting a request that had already completed is not counted.
        return request->aborted() && !request->done();
    }));
}

}  // namespace engine
