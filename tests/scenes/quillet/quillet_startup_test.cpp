// The farm's launch as a player meets it: splash and app-open ad, the loading overlay released
// by the server time, analytics started, every ad placement holding an ad, the guided first
// play, and a result; and the developer scene's tools, each answered by the demo backend.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/analytics/analytics_host.h"
#include "engine/analytics/recording_analytics.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/store/save_store.h"
#include "engine/store/store_service.h"
#include "game/flow/game_manager.h"
#include "game/flow/loading_manager_type2.h"
#include "game/flow/splash_manager.h"
#include "game/flow/tutorial_phase_1.h"
#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"
#include "game/progression/rewards/daily_reward_type_2.h"
#include "game/services/ads/pellix_banner.h"
#include "game/services/ads/pellix_interstitial_ads.h"
#include "game/services/ads/pellix_open_ad.h"
#include "game/services/ads/pellix_revive_reward.h"
#include "game/services/ads/pellix_unlock_character_reward.h"
#include "game/services/online/time_manager.h"
#include "scenes/catalog.h"
#include "scenes/demo_online_backend.h"
#include "scenes/quillet/farm_monster.h"
#include "scenes/quillet/quillet_debug.h"
#include "scenes/quillet/quillet_scenes.h"
#include "scenes/quillet/quillet_watcher.h"
#include "tests/fixtures/temp_save_dir.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr uint64_t kSeed = 20;

struct Launch {
    explicit Launch(const fixtures::TempSaveDir& dir) : rt(settings(dir)) {
        scenes::register_game(rt, "Velmora_Quillet");
    }
    static engine::RuntimeSettings settings(const fixtures::TempSaveDir& dir) {
        engine::RuntimeSettings s;
        s.seed = kSeed;
        s.save_dir = dir.path();
        return s;
    }
    // Steps until `done` holds or `seconds` of play have passed; true when it held.
    bool until(double seconds, const std::function<bool()>& done) {
        const auto frames = static_cast<int>(seconds / kFrame);
        for (int i = 0; i < frames; ++i) {
            rt.step(kFrame);
            watcher.frame(rt);
            if (done()) return true;
        }
        return false;
    }
    const engine::SimulatedAdService& ads() {
        return dynamic_cast<const engine::SimulatedAdService&>(engine::ad_service(rt));
    }
    int shows(engine::AdFormat format) {
        int n = 0;
        for (const engine::AdRecord& ad : ads().ads())
            if (ad.format == format) n += ad.shows;
        return n;
    }

    engine::Runtime rt;
    scenes::quillet::QuilletWatcher watcher;
};

TEST(QuilletStartUp, FromSplashThroughServerTimeAndTheGuidedFirstPlayToAFarmWithBossesAndRevives) {
    fixtures::TempSaveDir dir;
    engine::LogCapture log;
    Launch launch(dir);
    engine::Runtime& rt = launch.rt;
    ASSERT_TRUE(rt.scenes().load(scenes::quillet::kFarmScene));
    rt.step(kFrame);
    Splash_Manager* splash = rt.find_first<Splash_Manager>();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(rt.find_first<GameManager>()->allow_save) << "saving waits for the guided first play";

    // The splash ends in the app-open ad; the server time releases the overlay.
    ASSERT_TRUE(launch.until(10.0, [&] { return launch.shows(engine::AdFormat::AppOpen) == 1; }));
    EXPECT_FALSE(splash->object().active_self());
    auto& loading = *rt.find_first<Loading_Manager_Type2>();
    ASSERT_TRUE(launch.until(5.0, [&] { return loading.is_able_to_play_game; }));
    EXPECT_GE(rt.find_first<Time_Manager>()->GetCurrentTimestamp(), scenes::kDemoServerStartMs);

    const auto& analytics = dynamic_cast<const engine::RecordingAnalytics&>(engine::analytics(rt));
    EXPECT_TRUE(analytics.initialized());
    EXPECT_EQ(analytics.events(engine::AnalyticsEventKind::Initialize).size(), 1u);
    EXPECT_TRUE(analytics.events(engine::AnalyticsEventKind::Progression).empty())
        << "the farm has no levels";
    ASSERT_TRUE(launch.until(3.0, [&] {
        return rt.find_first<Pellix_Banner>()->_bannerView &&
               rt.find_first<Pellix_Interstitial_Ads>()->_interstitialAd &&
               rt.find_first<Pellix_Revive_Reward>()->_rewardedAd &&
               rt.find_first<Pellix_Unlock_Character_Reward>()->_rewardedAd;
    })) << "every placement holds an ad";
    EXPECT_EQ(launch.ads().banners().size(), 1u);

    // The guided first play, then the farm: a boss, a revive by ad, the tabs, to its end.
    auto& exp = *rt.find_first<Exp_UI_Bar_2D_Space_Slider_Manager>();
    ASSERT_TRUE(launch.until(240.0, [&] { return rt.find_first<GameManager>()->allow_save; }));
    EXPECT_GE(exp.level, 3) << "the monster step comes at level 3";
    EXPECT_TRUE(engine::save_store(rt).load(Tutorial_Phase_1::tutorialKey, false));
    EXPECT_EQ(rt.time_scale(), 1.0f);
    ASSERT_TRUE(launch.until(300.0, [&] {
        return rt.class_state<scenes::quillet::FarmTally>().bosses_farmed >= 1 &&
               launch.watcher.hero_revivals() >= 1 && exp.level >= 4;
    }));
    EXPECT_GE(launch.shows(engine::AdFormat::Rewarded), 1) << "the revive was watched";
    const std::string exercised = launch.watcher.exercised(rt);
    for (const char* feature : {"splash", "app-open ad", "banner", "analytics", "tutorial", "boss",
                                "revive ad", "hero window", "hero tabs", "farm window"})
        EXPECT_NE(exercised.find(feature), std::string::npos) << feature << " missing from: " << exercised;
    EXPECT_TRUE(log.texts(engine::LogLevel::Warning).empty()) << log.texts(engine::LogLevel::Warning).front();
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << log.texts(engine::LogLevel::Error).front();
}

TEST(QuilletStartUp, ASecondLaunchSkipsTheGuidedFirstPlayAndSavesAtOnce) {
    fixtures::TempSaveDir dir;
    {
        engine::Runtime first(Launch::settings(dir));
        engine::save_store(first).save(Tutorial_Phase_1::tutorialKey, true);
    }
    engine::LogCapture log;
    Launch launch(dir);
    ASSERT_TRUE(launch.rt.scenes().load(scenes::quillet::kFarmScene));
    ASSERT_TRUE(launch.until(12.0, [&] { return launch.rt.find_first<GameManager>()->allow_save; }));
    EXPECT_EQ(launch.rt.find_first<Tutorial_Phase_1>(), nullptr) << "the tutorial removed itself";
}

TEST(QuilletDebug, EachToolSignsInAndGetsItsAnswerFromTheDemoBackend) {
    fixtures::TempSaveDir dir;
    engine::LogCapture log;
    Launch launch(dir);
    ASSERT_TRUE(launch.rt.scenes().load(scenes::quillet::kDebugScene));
    launch.rt.step(kFrame);
    auto& pilot = *launch.rt.find_first<scenes::quillet::QuilletDebugAutopilot>();
    ASSERT_TRUE(launch.until(30.0, [&] { return pilot.steps_done() >= 8; }));
    launch.until(2.0, [] { return false; });
    EXPECT_TRUE(log.contains("Hello World")) << "the cloud function answered";
    EXPECT_TRUE(log.contains("Saved data [firstKeyName, a text value],[secondKeyName, 123]"));
    EXPECT_TRUE(log.contains("firstKeyName value: a text value"));
    EXPECT_TRUE(log.contains("COIN has been set to 100"));
    // The comeback panel offers its first slot once a minute has passed since the first reply.
    auto& comeback = *launch.rt.find_first<Daily_Reward_Type_2>();
    ASSERT_TRUE(launch.until(70.0, [&] { return !comeback.claimStatus.empty(); }));
    EXPECT_TRUE(comeback.claimStatus.at(100));
    EXPECT_TRUE(log.texts(engine::LogLevel::Warning).empty()) << log.texts(engine::LogLevel::Warning).front();
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << log.texts(engine::LogLevel::Error).front();
}

}  // namespace
