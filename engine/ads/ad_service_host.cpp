#include "engine/ads/ad_service_host.h"

#include "engine/ads/simulated_ad_service.h"
#include "engine/core/runtime.h"

namespace engine {

AdService& AdServiceHost::service() {
    if (!service_) service_ = std::make_unique<SimulatedAdService>(SimulatedAdOptions::demo());
    return *service_;
}

AdService& ad_service(Runtime& runtime) { return runtime.system<AdServiceHost>().service(); }
AdService& ad_service() { return ad_service(Runtime::current()); }

}  // namespace engine
