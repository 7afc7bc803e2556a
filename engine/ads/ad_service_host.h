#pragma once

#include <memory>

#include "engine/ads/ad_service.h"
#include "engine/core/service_host.h"

namespace engine {

// The launch's ad service. Until one is installed, first use brings up the simulated network in
// demo mode; tests install a scripted one before the scene that uses it is built.
class AdServiceHost : public ServiceHost<AdService> {
public:
    explicit AdServiceHost(Runtime& runtime);
};

AdService& ad_service(Runtime& runtime);
AdService& ad_service();

template <class T>
T& install_ad_service(Runtime& runtime, std::unique_ptr<T> service) {
    return install_service<AdServiceHost>(runtime, std::move(service));
}

}  // namespace engine
