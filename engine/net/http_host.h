#pragma once

#include <memory>
#include <utility>

#include "engine/net/http_client.h"

namespace engine {

class Runtime;

// The launch's HTTP client: libcurl on the Runtime's dispatcher until another (a fake in tests)
// is installed.
class HttpHost {
public:
    explicit HttpHost(Runtime& runtime) : runtime_(runtime) {}
    HttpClient& client();
    void install(std::unique_ptr<HttpClient> client) { client_ = std::move(client); }

private:
    Runtime& runtime_;
    std::unique_ptr<HttpClient> client_;
};

HttpClient& http_client(Runtime& runtime);
HttpClient& http_client();

template <class T>
T& install_http_client(Runtime& runtime, std::unique_ptr<T> client);

}  // namespace engine

#include "engine/core/runtime.h"

template <class T>
T& engine::install_http_client(Runtime& runtime, std::unique_ptr<T> client) {
    T& ref = *client;
    runtime.system<HttpHost>().install(std::move(client));
    return ref;
}
