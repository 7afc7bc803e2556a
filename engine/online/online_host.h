#pragma once

#include <memory>
#include <utility>

#include "engine/online/online_client.h"
#include "engine/online/online_services.h"

namespace engine {

class Runtime;

// The launch's online services, seen through a client whose continuations run on the game
// thread. Until a backend is installed, first use brings up the simulated backend in demo mode.
class OnlineHost {
public:
    explicit OnlineHost(Runtime& runtime) : runtime_(runtime) {}
    ~OnlineHost();
    OnlineClient& client();
    void install(std::unique_ptr<OnlineServices> backend);

private:
    Runtime& runtime_;
    std::unique_ptr<OnlineServices> backend_;
    std::unique_ptr<OnlineClient> client_;
};

OnlineClient& online_services(Runtime& runtime);
OnlineClient& online_services();

template <class T>
T& install_online_backend(Runtime& runtime, std::unique_ptr<T> backend);

}  // namespace engine

#include "engine/core/runtime.h"

template <class T>
T& engine::install_online_backend(Runtime& runtime, std::unique_ptr<T> backend) {
    T& ref = *backend;
    runtime.system<OnlineHost>().install(std::move(backend));
    return ref;
}
