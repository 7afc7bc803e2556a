#include "engine/net/http_host.h"

#include "engine/core/runtime.h"
#include "engine/net/curl_http_client.h"

namespace engine {

HttpClient& HttpHost::client() {
    if (!client_) client_ = std::make_unique<CurlHttpClient>(runtime_.dispatcher());
    return *client_;
}

HttpClient& http_client(Runtime& runtime) { return runtime.system<HttpHost>().client(); }
HttpClient& http_client() { return http_client(Runtime::current()); }

}  // namespace engine
