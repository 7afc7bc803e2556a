#include "engine/online/online_host.h"

#include "engine/core/runtime.h"
#include "engine/online/simulated_backend.h"

namespace engine {

OnlineHost::~OnlineHost() {
    // The client goes first: it must stop posting before the backend it listens to is gone.
    client_.reset();
    backend_.reset();
}

OnlineClient& OnlineHost::client() {
    if (!backend_) backend_ = std::make_unique<SimulatedBackend>(SimulatedBackendSettings::demo());
    if (!client_) client_ = std::make_unique<OnlineClient>(*backend_, runtime_.dispatcher());
    return *client_;
}

void OnlineHost::install(std::unique_ptr<OnlineServices> backend) {
    client_.reset();
    backend_ = std::move(backend);
}

OnlineClient& online_services(Runtime& runtime) { return runtime.system<OnlineHost>().client(); }
OnlineClient& online_services() { return online_services(Runtime::current()); }

}  // namespace engine
