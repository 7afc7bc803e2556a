#pragma once

#include <memory>
#include <utility>

#include "engine/analytics/analytics_service.h"

namespace engine {

class Runtime;

// The launch's analytics service; a recording one until another is installed.
class AnalyticsHost {
public:
    explicit AnalyticsHost(Runtime&) {}
    AnalyticsService& service();
    void install(std::unique_ptr<AnalyticsService> service) { service_ = std::move(service); }

private:
    std::unique_ptr<AnalyticsService> service_;
};

AnalyticsService& analytics(Runtime& runtime);
AnalyticsService& analytics();

template <class T>
T& install_analytics(Runtime& runtime, std::unique_ptr<T> service);

}  // namespace engine

#include "engine/core/runtime.h"

template <class T>
T& engine::install_analytics(Runtime& runtime, std::unique_ptr<T> service) {
    T& ref = *service;
    runtime.system<AnalyticsHost>().install(std::move(service));
    return ref;
}
