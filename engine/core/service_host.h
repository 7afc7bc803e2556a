#pragma once

#include <memory>
#include <utility>

#include "engine/core/runtime.h"

namespace engine {

// A launch's instance of a service interface: the one a test or the runner installed, or else a
// default made on first use. Each module derives its host and names its default.
template <class Interface>
class ServiceHost {
public:
    using Factory = std::unique_ptr<Interface> (*)(Runtime&);

    ServiceHost(Runtime& runtime, Factory make_default) : runtime_(runtime), make_default_(make_default) {}

    Interface& service() {
        if (!service_) service_ = make_default_(runtime_);
        return *service_;
    }
    void install(std::unique_ptr<Interface> service) { service_ = std::move(service); }

private:
    Runtime& runtime_;
    Factory make_default_;
    std::unique_ptr<Interface> service_;
};

// Installs a service in the host system Host of the launch and hands back the concrete object.
template <class Host, class T>
T& install_service(Runtime& runtime, std::unique_ptr<T> service) {
    T& ref = *service;
    runtime.system<Host>().install(std::move(service));
    return ref;
}

}  // namespace engine
