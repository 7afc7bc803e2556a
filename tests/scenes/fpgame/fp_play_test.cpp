// The first-person melee game played end to end: the autopilot's knife and block through the
// arenas, the arena records seen by the next launch, and the roads to the death screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/analytics/analytics_host.h"
#include "engine/analytics/recording_analytics.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/store/save_store.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/flow/level_manager_transition_type.h"
#include "game/flow/splash_manager.h"
#include "game/player/camera/camera_shaker.h"
#include "game/player/controller/finger_area_detect.h"
#include "game/player/controller/first_person_controller.h"
#include "game/player/controller/health_manager.h"
#include "game/player/controller/health_ui_bar_2d_space_manager.h"
#include "game/player/feedback/get_hurt_screen.h"
#include "game/player/feedback/show_dead_ui.h"
#include "game/services/ads/pellix_banner.h"
#include "game/services/ads/pellix_interstitial_ads.h"
#include "game/services/ads/pellix_open_ad.h"
#include "game/services/online/time_manager.h"
#include "scenes/catalog.h"
#include "scenes/fpgame/fp_round.h"
#include "scenes/fpgame/fp_watcher.h"
#include "tests/fixtures/temp_save_dir.h"

namespace {

using Brask::Player::HealthManager;
using scenes::fpgame::FpArenaRound;
using scenes::fpgame::FpExercised;
using scenes::fpgame::FpWatcher;

constexpr double kFrame = 1.0 / 60.0;
constexpr uint64_t kSeed = 4321;

// One start of the game together with the watcher that follows it. Two launches given the same
// directory share their saves, which is how a test looks at what the next launch remembers.
struct Launch {
    // The lambda fills in the settings inside the initialiser list, because the runtime needs them
    // when it is constructed.
    explicit Launch(const fixtures::TempSaveDir& dir, bool autopilot = true, uint64_t seed = kSeed)
        : rt([&] {
              engine::RuntimeSettings s;
              s.seed = seed;
              s.save_dir = dir.path();
              return s;
          }()) {
        scenes::register_game(rt, "Useless", autopilot);
    }

    // Steps until `done` holds or `seconds` of play have passed; true when it held.
    bool play_until(double seconds, const std::function<bool()>& done) {
        // The fraction of a frame is cut off, so a time shorter than one frame steps nothing and
        // returns false. `done` is first asked after a step, never about the state before it.
        const auto frames = static_cast<int>(seconds / kFrame);
        for (int i = 0; i < frames; ++i) {
            rt.step(kFrame);
            watcher.frame(rt);
            if (done()) return true;
        }
        return false;
    }

    // Looked up on each call because a scene load replaces the player. A scene with a player in it
    // must be loaded.
    HealthManager& player() { return *rt.find_first<HealthManager>(); }

    engine::Runtime rt;
    FpWatcher watcher;
};

// Compares complete lines: "Knife hits Hazmat_Chaser_2 for 30" is not found in a line that ends in
// 300.
bool logged(const engine::LogCapture& capture, const std::string& line) {
    const auto texts = capture.texts();
    return std::find(texts.begin(), texts.end(), line) != texts.end();
}

TEST(FpPlay, AutopilotClearsTwoArenasWithKnifeAndBlockAndTheNextLaunchKnowsThem) {
    fixtures::TempSaveDir dir;
    {
        engine::LogCapture capture;
        Launch game(dir);
        ASSERT_TRUE(game.rt.scenes().load("Level_1"));
        bool stepped = false;
        ASSERT_TRUE(game.play_until(90.0,
                                    [&] {
                                        const auto* steps = game.player().get<engine::AudioSource>();
                                        stepped = stepped || (steps && steps->is_playing());
                                        return game.rt.scenes().active_name() == "Level_3";
                                    }))
            << "stuck in " << game.rt.scenes().active_name() << " after " << game.watcher.arenas_cleared();
        EXPECT_EQ(game.watcher.arenas_cleared(), 2);
        // Three chasers in the first arena and four in the second, 100 health each against 30 a cut.
        EXPECT_EQ(game.watcher.chasers_down(), 7);
        EXPECT_EQ(game.watcher.hits_dealt(), 28);
        EXPECT_GT(game.watcher.blocks(), 0) << "the block never stopped a blow";
        EXPECT_EQ(game.watcher.deaths(), 0);
        EXPECT_TRUE(stepped) << "the walk up to the chasers made no footstep";
        EXPECT_TRUE(logged(capture, "恭喜！关卡 FP_Arena_1 第一次通关。"));
        EXPECT_TRUE(logged(capture, "Knife hits Hazmat_Chaser_2 for 30"));
        EXPECT_TRUE(capture.texts(engine::LogLevel::Warning).empty());
        EXPECT_TRUE(capture.texts(engine::LogLevel::Error).empty());
    }

    engine::LogCapture capture;
    Launch next(dir);
    const engine::SaveStore& store = engine::save_store(next.rt);
    EXPECT_TRUE(store.load("FP_Arena_1", false));
    EXPECT_TRUE(store.load("FP_Arena_2", false));
    EXPECT_FALSE(store.load("FP_Arena_3", false));
    ASSERT_TRUE(next.rt.scenes().load("Level_1"));
    ASSERT_TRUE(next.play_until(60.0, [&] { return next.watcher.arenas_cleared() == 1; }));
    EXPECT_TRUE(logged(capture, "关卡 FP_Arena_1 已经通关过了。"))
        << "the record of the first launch was lost";
}

int impressions(engine::Runtime& rt, engine::AdFormat format) {
    const auto& ads = dynamic_cast<const engine::SimulatedAdService&>(engine::ad_service(rt));
    int n = 0;
    for (const engine::AdTrace& trace : ads.callbacks())
        n += trace.name == "impression" && trace.format == format;
    return n;
}

bool progressed(engine::Runtime& rt, engine::ProgressionStatus status, const std::string& level) {
    const auto& sink = dynamic_cast<const engine::RecordingAnalytics&>(engine::analytics(rt));
    for (const engine::AnalyticsEvent& event : sink.events(engine::AnalyticsEventKind::Progression))
        if (event.status == status && event.name == level && event.initialized) return true;
    return false;
}

TEST(FpPlay, TheRoadFromTheSplashThroughLoadingIntoTheFirstArenaAndOnToTheSecond) {
    fixtures::TempSaveDir dir;
    engine::LogCapture capture;
    Launch game(dir);
    ASSERT_TRUE(game.rt.scenes().load("Loading"));
    game.rt.step(kFrame);
    engine::Object* overlay = game.rt.find_object("Loading_Overlay");
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(game.play_until(20.0, [&] { return game.rt.scenes().active_name() == "Level_1"; }))
        << "the loading screen never handed over";
    game.rt.step(kFrame);
    EXPECT_TRUE(Splash_Manager::splashPlayed());
    EXPECT_FALSE(overlay->active_self()) << "the level manager left the loading overlay up";
    EXPECT_NE(Time_Manager::Instance().currentTimestamp, 0) << "no server time before play";
    EXPECT_TRUE(dynamic_cast<const engine::RecordingAnalytics&>(engine::analytics(game.rt)).initialized());
    // Each placement holds an ad when play starts; the app-open one was shown after the splash
    // and on the way in from the loading screen.
    EXPECT_NE(Pellix_Interstitial_Ads::Instance()._interstitialAd, nullptr);
    EXPECT_NE(Pellix_Banner::Instance()._bannerView, nullptr);
    EXPECT_EQ(impressions(game.rt, engine::AdFormat::AppOpen), 2);
    EXPECT_GE(impressions(game.rt, engine::AdFormat::Banner), 1);
    EXPECT_EQ(impressions(game.rt, engine::AdFormat::Interstitial), 0);
    EXPECT_TRUE(progressed(game.rt, engine::ProgressionStatus::Start, "Level_1"));

    ASSERT_TRUE(game.play_until(60.0, [&] { return game.rt.scenes().active_name() == "Level_2"; }))
        << "stuck in " << game.rt.scenes().active_name();
    game.rt.step(kFrame);
    EXPECT_EQ(game.watcher.arenas_cleared(), 1);
    EXPECT_TRUE(progressed(game.rt, engine::ProgressionStatus::Complete, "Level_1"));
    EXPECT_TRUE(progressed(game.rt, engine::ProgressionStatus::Start, "Level_2"));
    EXPECT_EQ(impressions(game.rt, engine::AdFormat::Interstitial), 1)
        << "the arena change showed no interstitial";
    EXPECT_EQ(engine::save_store(game.rt).load(LevelManager_TransitionType::current_level, std::string()),
              "Level_2");
    const FpExercised& used = game.watcher.exercised();
    EXPECT_TRUE(used.loading && used.lean && used.zoom && used.jump);
    EXPECT_TRUE(logged(capture, "Request Successful: https://www.google.com")) << "no internet check ran";
    EXPECT_TRUE(capture.texts(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(capture.texts(engine::LogLevel::Error).empty());
}

TEST(FpPlay, ALaterLaunchLoadsIntoTheSavedArenaWithoutASecondSplashOfItsOwn) {
    fixtures::TempSaveDir dir;
    {
        Launch first(dir);
        ASSERT_TRUE(first.rt.scenes().load("Loading"));
        ASSERT_TRUE(first.play_until(80.0, [&] { return first.rt.scenes().active_name() == "Level_2"; }));
    }
    Launch next(dir);
    ASSERT_TRUE(next.rt.scenes().load("Loading"));
    ASSERT_TRUE(next.play_until(20.0, [&] { return next.rt.scenes().active_name() != "Loading"; }));
    EXPECT_EQ(next.rt.scenes().active_name(), "Level_2");
}

// The touch test scene on its own: the stick drives the diagnostic mover into a run, the left
// button throws the punch, and the ball's bounce sounds.
TEST(FpPlay, TheTouchTestSceneRunsOnTheStickAndPunches) {
    fixtures::TempSaveDir dir;
    engine::LogCapture capture;
    Launch game(dir);
    ASSERT_TRUE(game.rt.scenes().load("FP_Debug"));
    game.rt.step(kFrame);
    const engine::Vec3 start = game.rt.find_object("Player")->transform().position();
    const FingerAreaDetect* zone = game.rt.find_first<FingerAreaDetect>();
    const engine::Animator* arms = game.rt.find_object("Punch_Arms")->get<engine::Animator>();
    bool ran = false;
    bool punched = false;
    game.play_until(12.0, [&] {
        ran = ran || zone->is_on_finger_area_detect;
        punched = punched || arms->current_state(1).is_name("PUNCH");
        return false;
    });
    EXPECT_TRUE(ran) << "the finger never reached the run zone";
    EXPECT_TRUE(punched);
    const engine::Vec3 end = game.rt.find_object("Player")->transform().position();
    EXPECT_GT(end.z - start.z, 1.0f) << "the stick pushed forward moved nothing";
    EXPECT_TRUE(capture.texts(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(capture.texts(engine::LogLevel::Error).empty());
}

// After a death the screen darkens, the panel comes in and retry plays the arena again.
void expect_death_screen_then_retry(Launch& game, bool press_retry) {
    const engine::Ref<HealthManager> dead = &game.player();
    const Show_Dead_UI* screen = game.rt.find_first<Show_Dead_UI>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->dead_ui_canvas->active_self());
    ASSERT_TRUE(game.play_until(5.0, [&] { return screen->deadPanelCanvasGroup->alpha() >= 1.0f; }))
        << "the death panel never came in";
    EXPECT_EQ(game.watcher.deaths(), 1);
    if (press_retry) game.rt.find_object("Retry_Button")->get<engine::Button>()->click();
    ASSERT_TRUE(game.play_until(5.0, [&] { return !dead; })) << "retry never restarted the arena";
    game.rt.step(kFrame);
    EXPECT_EQ(game.rt.scenes().active_name(), "Level_1");
    EXPECT_FALSE(game.player().isDead);
    EXPECT_EQ(game.player().health, game.player().maximumHealth);
    EXPECT_EQ(game.rt.find_first<FpArenaRound>()->fallen(), 0);
}

TEST(FpPlay, APlayerThrownOutOfTheArenaDiesThereAndTheAutopilotRetries) {
    fixtures::TempSaveDir dir;
    Launch game(dir);
    ASSERT_TRUE(game.rt.scenes().load("Level_1"));
    game.play_until(1.0, [] { return false; });
    game.player().transform().set_position(engine::Vec3{0.0f, -20.0f, 0.0f});
    ASSERT_TRUE(game.play_until(1.0, [&] { return game.player().isDead; })) << "the kill volume missed";
    EXPECT_LT(game.player().health, 0);
    expect_death_screen_then_retry(game, false);
}

TEST(FpPlay, WithoutTheAutopilotTheChasersWearTheStillPlayerDown) {
    fixtures::TempSaveDir dir;
    Launch game(dir, false);
    ASSERT_TRUE(game.rt.scenes().load("Level_1"));
    game.rt.step(kFrame);
    const engine::Image* overlay = game.rt.find_first<Get_Hurt_Screen>()->screen_get_hurt_image.get();
    const Brask::Player::CameraShaker* shaker = game.rt.find_first<Brask::Player::CameraShaker>();
    float flash = 0.0f;
    bool shook = false;
    ASSERT_TRUE(game.play_until(60.0, [&] {
        flash = std::max(flash, overlay->alpha());
        shook = shook || shaker->IsShaking();
        return game.player().isDead;
    }));
    // The first blow on a full bar flashes at 0.15; the flash grows as the health falls.
    EXPECT_GT(flash, 0.5f);
    EXPECT_TRUE(shook);
    // 200 health against blows of 30 and 25, none blocked.
    EXPECT_GE(game.watcher.hits_taken(), 7);
    EXPECT_EQ(game.watcher.blocks(), 0);
    EXPECT_EQ(game.watcher.hits_dealt(), 0);
    EXPECT_LE(game.rt.find_first<Health_UI_Bar_2D_Space_Manager>()->currentHealth, 0)
        << "the HUD bar did not follow the blows";
    expect_death_screen_then_retry(game, true);
    EXPECT_EQ(game.watcher.blocks(), 0) << "blows on the dead player counted as blocked";
}

// What one launch logs in its first arena, with the progress lines the runner would print.
std::vector<std::string> played_log(uint64_t seed) {
    fixtures::TempSaveDir dir;
    engine::LogCapture capture;
    Launch game(dir, true, seed);
    game.rt.scenes().load("Level_1");
    std::vector<std::string> log;
    for (int i = 0; i < 1200; ++i) {
        game.rt.step(kFrame);
        game.watcher.frame(game.rt);
        if (i % 300 == 299) log.push_back(game.watcher.progress(game.rt));
    }
    for (const std::string& line : capture.texts()) log.push_back(line);
    return log;
}

TEST(FpPlay, OneSeedPlaysTheSameFightTwice) {
    const std::vector<std::string> first = played_log(77);
    // Compares the progress lines and then every logged line in order, so one blow landing
    // differently is enough to fail.
    EXPECT_EQ(first, played_log(77));
    // Where the chasers wait, and so the whole fight, follows the seed.
    EXPECT_NE(first, played_log(78));
}

}  // namespace
