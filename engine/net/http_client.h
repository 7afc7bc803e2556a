#pragma once

#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/net/http_request.h"

namespace engine {

// HTTP GET for the games. Results come back on the game thread through the dispatcher the
// client was given, either to the completion or to a poll of the handle's done(). A
// completion whose owner is gone by then is dropped; the handle still records the result.
// Call get() on the game thread.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // timeout_seconds bounds the whole transfer in real time; zero or less means no limit.
    std::shared_ptr<HttpRequest> get(std::string url, int timeout_seconds, OwnerToken owner = {},
                                     HttpCompletion completion = {});

protected:
    // Starts the transfer of a request that has not been handed out yet.
    virtual void begin(const std::shared_ptr<HttpRequest>& request) = 0;
};

}  // namespace engine
