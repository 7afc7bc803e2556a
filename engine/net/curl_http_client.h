#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/net/http_client.h"

namespace engine {

// The real client: libcurl's multi interface on one worker thread, results posted to the
// dispatcher. Only http and https are spoken; TLS peer and host verification are always on
// and there is no setting to turn them off. Response bodies are read and thrown away: the
// games only ask whether a URL answers. Loopback addresses never go through a proxy.
//
// The dispatcher must outlive the client. Destroying the client aborts whatever it still has
// outstanding (no completion runs afterwards, even for results already posted) and joins the
// worker without waiting for transfers to time out.
class CurlHttpClient final : public HttpClient {
public:
    struct Settings {
        int max_redirects = 5;
        std::string user_agent = "arena/0.1";
        // A PEM bundle to trust instead of the system's certificate store; verification
        // itself stays on either way.
        std::string ca_file;
    };

    explicit CurlHttpClient(Dispatcher& dispatcher);
    CurlHttpClient(Dispatcher& dispatcher, Settings settings);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

private:
    struct Core;

    void begin(const std::shared_ptr<HttpRequest>& request) override;

    std::shared_ptr<Core> core_;
    std::thread worker_;
    // Game-thread record of what was handed out, so the destructor can abort it.
    std::vector<std::weak_ptr<HttpRequest>> issued_;
};

}  // namespace engine
