/*
 * Connects a runtime to its ad service: the host's factory builds the demo simulation, and the
 * overload without arguments looks up the current runtime.
 */
#include "engine/ads/ad_service_host.h"

#include "engine/ads/simulated_ad_service.h"

namespace engine {

AdServiceHost::AdServiceHost(Runtime& runtime)
    : ServiceHost(runtime, [](Runtime&) -> std::unique_ptr<AdService> {
          return std::make_unique<SimulatedAdService>(SimulatedAdOptions::demo());
      }) {}

AdService& ad_service(Runtime& runtime) { return runtime.system<AdServiceHost>().service(); }
AdService& ad_service() { return ad_service(Runtime::current()); }

}  // namespace engine
