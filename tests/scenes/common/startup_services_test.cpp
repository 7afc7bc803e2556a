// The launch's services come up once, in the overview's order, and outlive scene loads.

#include "scenes/common/startup_services.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/analytics/analytics_host.h"
#include "engine/analytics/recording_analytics.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/core/ui/toast_effect.h"
#include "game/services/ads/pellix_banner.h"
#include "game/services/ads/pellix_interstitial_ads.h"
#include "game/services/ads/pellix_open_ad.h"
#include "game/services/net/check_internet_connection.h"
#include "game/services/online/orvane_service_manager.h"
#include "game/services/online/time_manager.h"
#include "scenes/demo_ad_network.h"
#include "scenes/demo_http_client.h"
#include "scenes/demo_online_backend.h"
#include "tests/fixtures/temp_save_dir.h"

namespace {

TEST(StartupServices, ComeUpOnceAndOutliveSceneLoads) {
    engine::LogCapture log;
    fixtures::TempSaveDir dir;
    engine::RuntimeSettings settings;
    settings.save_dir = dir.path();
    engine::Runtime rt(settings);
    scenes::install_demo_ad_network(rt);
    scenes::install_demo_online_backend(rt);
    scenes::install_demo_http_client(rt);
    auto& analytics = engine::install_analytics(rt, std::make_unique<engine::RecordingAnalytics>());
    engine::Object* first = nullptr;
    auto build = [&](engine::Runtime& r) {
        engine::Object& services = scenes::startup_services(r);
        if (!first) first = &services;
        EXPECT_EQ(&services, first) << "a later scene made a second services object";
        scenes::toast_stage(r);
        EXPECT_EQ(&scenes::toast_stage(r), r.find_first<ToastEffect>());
    };
    rt.scenes().register_scene("A", build);
    rt.scenes().register_scene("B", build);
    ASSERT_TRUE(rt.scenes().load("A"));
    rt.run_for(5.0);

    EXPECT_NE(Pellix_Banner::Instance()._bannerView, nullptr);
    EXPECT_NE(Pellix_Interstitial_Ads::Instance()._interstitialAd, nullptr);
    EXPECT_NE(Pellix_Open_Ad::Instance()._appOpenAd, nullptr);
    EXPECT_GE(rt.find_first<Time_Manager>()->currentTimestamp, scenes::kDemoServerStartMs);
    EXPECT_TRUE(analytics.initialized());
    EXPECT_TRUE(Check_Internet_Connection::lastCheckSuccessful());
    EXPECT_FALSE(rt.find_object("No_Internet_Dialog") && rt.find_object("No_Internet_Dialog")->active_self());

    ASSERT_TRUE(rt.scenes().load("B"));
    rt.run_for(2.0);
    EXPECT_EQ(rt.find_all<OrvaneServiceManager>().size(), 1u);
    EXPECT_EQ(rt.find_all<ToastEffect>().size(), 1u) << "the first scene's toast went with it";
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << log.texts(engine::LogLevel::Error).front();
}

}  // namespace
