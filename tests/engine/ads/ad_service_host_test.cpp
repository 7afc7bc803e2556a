/*
 * Checks that services belong to one Runtime and can be replaced by doubles. Each install call
 * takes ownership through a unique_ptr and returns a reference, and the accessor without arguments
 * must then find that same object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/analytics/analytics_host.h"
#include "engine/analytics/recording_analytics.h"
#include "engine/core/runtime.h"
#include "engine/net/fake_http_client.h"
#include "engine/net/http_host.h"
#include "engine/online/online_host.h"
#include "engine/online/simulated_backend.h"

using namespace engine;

TEST(ServiceHosts, EachLaunchHasItsOwnServicesAndTestsCanInstallDoubles) {
    Runtime rt;
    auto& ads = install_ad_service(rt, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
    EXPECT_EQ(&ad_service(), &ads);
    auto& recorder = install_analytics(rt, std::make_unique<RecordingAnalytics>());
    EXPECT_EQ(&analytics(), &recorder);
    // The fake takes the dispatcher of the runtime it is installed in, so both belong to the same
    // launch.
    auto& fake = install_http_client(rt, std::make_unique<FakeHttpClient>(rt.dispatcher()));
    EXPECT_EQ(&http_client(), &fake);
    install_online_backend(rt, std::make_unique<SimulatedBackend>());
    EXPECT_EQ(&online_services(rt), &online_services());

    // The first runtime is still alive here, so the differing addresses cannot come from reused
    // memory.
    Runtime other;
    EXPECT_NE(&analytics(other), &recorder) << "a new launch starts with services of its own";
}
