#pragma once

#include <memory>

#include "engine/analytics/analytics_service.h"
#include "engine/core/service_host.h"

namespace engine {

// The launch's analytics service; a recording one until another is installed.
class AnalyticsHost : public ServiceHost<AnalyticsService> {
public:
    explicit AnalyticsHost(Runtime& runtime);
};

AnalyticsService& analytics(Runtime& runtime);
AnalyticsService& analytics();

template <class T>
T& install_analytics(Runtime& runtime, std::unique_ptr<T> service) {
    return install_service<AnalyticsHost>(runtime, std::move(service));
}

}  // namespace engine
