/*
 * Creates the shared handle for a GET and passes it to the subclass's begin() before the caller
 * receives it, so client and caller hold the same request.
 */
#include "engine/net/http_client.h"

#include <utility>

namespace engine {

std::shared_ptr<HttpRequest> HttpClient::get(std::string url, int timeout_seconds, OwnerToken owner,
                                             HttpCompletion completion) {
    auto request = std::make_shared<HttpRequest>(std::move(url), timeout_seconds, std::move(owner),
                                                 std::move(completion));
    begin(request);
    return request;
}

}  // namespace engine
