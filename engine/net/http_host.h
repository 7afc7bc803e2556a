#pragma once

#include <memory>

#include "engine/core/service_host.h"
#include "engine/net/http_client.h"

namespace engine {

// The launch's HTTP client: libcurl on the Runtime's dispatcher until another (a fake in tests)
// is installed.
class HttpHost : public ServiceHost<HttpClient> {
public:
    explicit HttpHost(Runtime& runtime);
};

HttpClient& http_client(Runtime& runtime);
HttpClient& http_client();

template <class T>
T& install_http_client(Runtime& runtime, std::unique_ptr<T> client) {
    return install_service<HttpHost>(runtime, std::move(client));
}

}  // namespace engine
