// A launch of the shooter on a fixed seed, from the first scene to a level's result: the splash
// and its app-open ad, the loading overlay, the services, the first level cleared, the second
// level reached through an interstitial, and what the road sent to analytics and the ad network.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/analytics_host.h"
#include "engine/analytics/recording_analytics.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/loading_manager_type2.h"
#include "game/flow/splash_manager.h"
#include "game/services/ads/pellix_banner.h"
#include "game/services/ads/pellix_double_reward.h"
#include "game/services/ads/pellix_interstitial_ads.h"
#include "game/services/ads/pellix_open_ad.h"
#include "game/services/ads/pellix_revive_reward.h"
#include "game/services/net/check_internet_connection.h"
#include "game/services/online/time_manager.h"
#include "scenes/catalog.h"
#include "scenes/demo_online_backend.h"
#include "scenes/shooter/shooter_watcher.h"
#include "tests/fixtures/play_loop.h"
#include "tests/fixtures/temp_save_dir.h"

namespace {

using fixtures::play_settings;
using fixtures::play_until;

int count_of(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

TEST(ShooterLaunch, FromTheSplashThroughStartUpIntoTwoLevelsWithTheirEventsAndImpressions) {
    engine::LogCapture log;
    fixtures::TempSaveDir dir;
    engine::Runtime rt(play_settings(dir));
    scenes::register_game(rt, "Prendak_3D_Shooting_Gun");
    auto& analytics = engine::install_analytics(rt, std::make_unique<engine::RecordingAnalytics>());
    scenes::shooter::ShooterWatcher watcher;
    ASSERT_TRUE(rt.scenes().load("Main_Menu"));

    // The splash plays out while the services come up.
    ASSERT_TRUE(play_until(rt, watcher, 10.0, [&] { return Splash_Manager::splashPlayed(); }));
    ASSERT_TRUE(play_until(rt, watcher, 10.0, [&] {
        return Pellix_Banner::Instance()._bannerView && Pellix_Interstitial_Ads::Instance()._interstitialAd &&
               rt.find_first<Time_Manager>()->currentTimestamp >= scenes::kDemoServerStartMs;
    }));
    EXPECT_EQ(rt.scenes().active_name(), "Main_Menu");
    EXPECT_NE(rt.find_first<Loading_Manager_Type2>(), nullptr);
    EXPECT_TRUE(analytics.initialized());
    ASSERT_TRUE(play_until(rt, watcher, 30.0, [&] { return rt.scenes().active_name() == "Level_1"; }));
    EXPECT_EQ(count_of(log.texts(engine::LogLevel::Info), "App open ad recorded an impression."), 1)
        << "the end of the splash's loading shows the app-open ad once";
    EXPECT_NE(Pellix_Open_Ad::Instance()._appOpenAd, nullptr) << "a fresh one is loaded after it";

    ASSERT_TRUE(play_until(rt, watcher, 2.0,
                           [&] { return rt.find_first<Pellix_Revive_Reward>()->_rewardedAd != nullptr; }));
    EXPECT_NE(rt.find_first<Pellix_Double_Reward>()->_rewardedAd, nullptr);
    EXPECT_EQ(count_of(log.texts(engine::LogLevel::Info), "Interstitial ad recorded an impression."), 0)
        << "the first level comes without an interstitial";

    ASSERT_TRUE(play_until(rt, watcher, 180.0, [&] { return rt.scenes().active_name() == "Level_2"; }));
    EXPECT_EQ(watcher.levels_cleared(), 1);
    ASSERT_TRUE(play_until(rt, watcher, 10.0, [&] {
        return count_of(log.texts(engine::LogLevel::Info), "Interstitial ad recorded an impression.") == 1;
    })) << "the load of the second level from the first offers one";

    const auto progress = analytics.events(engine::AnalyticsEventKind::Progression);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](const engine::AnalyticsEvent& e) {
        return e.status == engine::ProgressionStatus::Complete && e.name == "1" && e.initialized;
    }));
    EXPECT_TRUE(Check_Internet_Connection::lastCheckSuccessful());
    EXPECT_TRUE(log.texts(engine::LogLevel::Warning).empty()) << log.texts(engine::LogLevel::Warning).front();
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << log.texts(engine::LogLevel::Error).front();
}

}  // namespace
