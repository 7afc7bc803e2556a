// A launch of the brawler levels on the play seed, from the first scene: the splash and its
// app-open ad, the loading overlay, the sign-in and server time, analytics, every placement's
// first ad, then the first level played to its pass and on into the second, with the level
// events and the ad impressions that road sends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/analytics/analytics_host.h"
#include "engine/analytics/recording_analytics.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/flow/level_manager_transition_type.h"
#include "game/flow/loading_manager.h"
#include "game/flow/splash_manager.h"
#include "game/services/ads/pellix_banner.h"
#include "game/services/ads/pellix_interstitial_ads.h"
#include "game/services/ads/pellix_open_ad.h"
#include "game/services/online/time_manager.h"
#include "scenes/catalog.h"
#include "scenes/dustrel/dustrel_watcher.h"
#include "tests/fixtures/play_loop.h"
#include "tests/fixtures/temp_save_dir.h"

namespace {

using fixtures::play_settings;
using fixtures::play_until;

int shows(engine::Runtime& rt, engine::AdFormat format) {
    int n = 0;
    for (const engine::AdRecord& ad : dynamic_cast<engine::SimulatedAdService&>(engine::ad_service(rt)).ads())
        if (ad.format == format) n += ad.shows;
    return n;
}

std::vector<std::string> level_events(const engine::RecordingAnalytics& events) {
    std::vector<std::string> out;
    for (const auto& e : events.events(engine::AnalyticsEventKind::Progression))
        out.push_back(std::string(engine::to_string(*e.status)) + " " + e.name);
    return out;
}

TEST(DustrelLaunch, FromTheSplashThroughStartUpIntoTheFirstLevelsPassWithItsEventsAndAds) {
    fixtures::TempSaveDir dir;
    engine::LogCapture log;
    engine::Runtime rt(play_settings(dir));
    scenes::register_game(rt, "Velmora_Dustrel");
    scenes::dustrel::DustrelWatcher watcher;
    ASSERT_TRUE(rt.scenes().load(scenes::find_game("Velmora_Dustrel")->first_scene));
    auto& events = dynamic_cast<engine::RecordingAnalytics&>(engine::analytics(rt));

    // Start-up, under the overlay: the splash plays once and hands over to the app-open ad, the
    // server time arrives after the sign-in, analytics is up, and each placement holds an ad.
    ASSERT_TRUE(play_until(rt, watcher, 2.5, [&] { return shows(rt, engine::AdFormat::AppOpen) == 1; }));
    EXPECT_TRUE(Splash_Manager::splashPlayed());
    EXPECT_EQ(rt.scenes().active_name(), "Loading");
    ASSERT_NE(rt.find_first<Loading_Manager>(), nullptr);
    ASSERT_TRUE(play_until(rt, watcher, 2.0, [&] {
        return Time_Manager::Instance().currentTimestamp > 0 && Pellix_Banner::Instance()._bannerView &&
               Pellix_Interstitial_Ads::Instance()._interstitialAd && Pellix_Open_Ad::Instance()._appOpenAd;
    }));
    EXPECT_TRUE(log.contains("Signed in anonymously"));
    EXPECT_TRUE(events.initialized());
    EXPECT_EQ(rt.app().sleep_timeout(), engine::Application::kNeverSleep);
    EXPECT_EQ(rt.app().target_frame_rate(), 60);
    EXPECT_EQ(rt.scenes().active_name(), "Loading") << "the overlay is still up";

    // The overlay's end takes the launch into the first level, which shows the app-open ad again.
    ASSERT_TRUE(play_until(rt, watcher, 10.0, [&] { return rt.scenes().active_name() == "Level_1"; }));
    ASSERT_TRUE(play_until(rt, watcher, 10.0, [&] { return shows(rt, engine::AdFormat::AppOpen) == 2; }));
    EXPECT_EQ(shows(rt, engine::AdFormat::Interstitial), 0);

    // Played to its pass and on: the level-to-level load shows the interstitial.
    ASSERT_TRUE(play_until(rt, watcher, 90.0, [&] { return rt.scenes().active_name() == "Level_2"; }))
        << "stuck in " << rt.scenes().active_name();
    EXPECT_EQ(watcher.levels_passed(), 1);
    ASSERT_TRUE(
        play_until(rt, watcher, 10.0, [&] { return shows(rt, engine::AdFormat::Interstitial) == 1; }));
    const std::vector<std::string> sent = level_events(events);
    const std::vector<std::string> first{"Start Level_1", "Complete Level_1", "Start Level_2"};
    ASSERT_GE(sent.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 3), first);

    // The frame rate goes out 15 s after the first level's load.
    const auto frame_rate = events.events(engine::AnalyticsEventKind::Design);
    ASSERT_EQ(frame_rate.size(), 1u);
    EXPECT_GT(*frame_rate.front().value, 0.0f);

    // The autopilot threw at the enemy line and the bricks' strikes paid experience.
    EXPECT_GT(watcher.bricks_thrown(), 0);
    EXPECT_GT(watcher.experience_paid(), 0);
    EXPECT_TRUE(log.texts(engine::LogLevel::Warning).empty()) << log.texts(engine::LogLevel::Warning).front();
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << log.texts(engine::LogLevel::Error).front();
}

}  // namespace
