/*
 * Hands ServiceHost a factory that builds a libcurl client on the Runtime's dispatcher; the lookup
 * without arguments goes through Runtime::current().
 */
#include "engine/net/http_host.h"

#include "engine/net/curl_http_client.h"

namespace engine {

HttpHost::HttpHost(Runtime& runtime)
    : ServiceHost(runtime, [](Runtime& rt) -> std::unique_ptr<HttpClient> {
          return std::make_unique<CurlHttpClient>(rt.dispatcher());
      }) {}

HttpClient& http_client(Runtime& runtime) { return runtime.system<HttpHost>().service(); }
HttpClient& http_client() { return http_client(Runtime::current()); }

}  // namespace engine
