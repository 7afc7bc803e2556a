#include "engine/net/http_request.h"

#include <utility>

namespace engine {

HttpRequest::HttpRequest(std::string url, int timeout_seconds, OwnerToken owner, HttpCompletion completion)
    : url_(std::move(url)),
      timeout_seconds_(timeout_seconds),
      owner_(std::move(owner)),
      completion_(std::move(completion)) {}

void HttpRequest::abort() {
    if (aborted_.exchange(true, std::memory_order_acq_rel)) return;
    // Release what the completion captured here, on the game thread, rather than wherever
    // the client happens to drop its last reference.
    completion_ = nullptr;
    if (auto hook = std::move(abort_hook_)) hook();
}

void HttpRequest::finish(HttpResult result) {
    if (done_ || aborted()) return;
    result_ = std::move(result);
    done_ = true;
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion && owner_.alive()) completion(result_);
}

}  // namespace engine
