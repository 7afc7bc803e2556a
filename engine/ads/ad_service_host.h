#pragma once

#include <memory>
#include <utility>

#include "engine/ads/ad_service.h"

namespace engine {

class Runtime;

// The launch's ad service. Until one is installed, first use brings up the simulated network in
// demo mode; tests install a scripted one before the scene that uses it is built.
class AdServiceHost {
public:
    explicit AdServiceHost(Runtime&) {}
    AdService& service();
    void install(std::unique_ptr<AdService> service) { service_ = std::move(service); }

private:
    std::unique_ptr<AdService> service_;
};

AdService& ad_service(Runtime& runtime);
AdService& ad_service();

template <class T>
T& install_ad_service(Runtime& runtime, std::unique_ptr<T> service);

}  // namespace engine

#include "engine/core/runtime.h"

template <class T>
T& engine::install_ad_service(Runtime& runtime, std::unique_ptr<T> service) {
    T& ref = *service;
    runtime.system<AdServiceHost>().install(std::move(service));
    return ref;
}
