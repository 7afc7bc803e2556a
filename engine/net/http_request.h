#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/net/http_result.h"

namespace engine {

using HttpCompletion = std::function<void(const HttpResult&)>;

// The handle of one GET, shared between the game and the client that runs it. Everything
// but aborted() is for the game thread: the result lands there through the dispatcher, so a
// routine can poll done() without locks.
class HttpRequest {
public:
    HttpRequest(std::string url, int timeout_seconds, OwnerToken owner, HttpCompletion completion);
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }
    int timeout_seconds() const { return timeout_seconds_; }

    // True once the result has been handed over; stays false after an abort that came first.
    bool done() const { return done_; }
    // Meaningful once done().
    const HttpResult& result() const { return result_; }

    // Gives the request up: its completion will not run, even when the result is already
    // waiting in the dispatcher, and the client drops the transfer. Idempotent.
    void abort();
    // Safe from any thread: clients read it to drop abandoned transfers.
    bool aborted() const { return aborted_.load(std::memory_order_acquire); }

    // Client side. Runs on the game thread when the result arrives: records it and calls the
    // completion unless the request was aborted or its owner is gone. Only the first call counts.
    void finish(HttpResult result);
    // Client side. Called by abort() so the client can release the transfer at once.
    void set_abort_hook(std::function<void()> hook) { abort_hook_ = std::move(hook); }

private:
    const std::string url_;
    const int timeout_seconds_;
    OwnerToken owner_;
    HttpCompletion completion_;
    std::function<void()> abort_hook_;
    HttpResult result_;
    bool done_ = false;
    std::atomic<bool> aborted_{false};
};

}  // namespace engine
