#include "engine/analytics/analytics_host.h"

#include "engine/analytics/recording_analytics.h"
#include "engine/core/runtime.h"

namespace engine {

AnalyticsService& AnalyticsHost::service() {
    if (!service_) service_ = std::make_unique<RecordingAnalytics>();
    return *service_;
}

AnalyticsService& analytics(Runtime& runtime) { return runtime.system<AnalyticsHost>().service(); }
AnalyticsService& analytics() { return analytics(Runtime::current()); }

}  // namespace engine
