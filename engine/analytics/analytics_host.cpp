/*
 * Builds the analytics host with a factory for a recording service, and looks the service up
 * through a given runtime or the current one.
 */
#include "engine/analytics/analytics_host.h"

#include "engine/analytics/recording_analytics.h"

namespace engine {

AnalyticsHost::AnalyticsHost(Runtime& runtime)
    : ServiceHost(runtime, [](Runtime&) -> std::unique_ptr<AnalyticsService> {
          return std::make_unique<RecordingAnalytics>();
      }) {}

AnalyticsService& analytics(Runtime& runtime) { return runtime.system<AnalyticsHost>().service(); }
AnalyticsService& analytics() { return analytics(Runtime::current()); }

}  // namespace engine
