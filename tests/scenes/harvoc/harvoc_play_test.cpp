// The monster-fight game played end to end: the farm, the challenge, a level passed and kept
// for the next launch, and a lost fight that changes nothing saved.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/analytics/analytics_host.h"
#include "engine/analytics/recording_analytics.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/store/save_store.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/pvp_2d_health_bar.h"
#include "game/combat/spawn/character_instantiator.h"
#include "game/combat/spawn/fight.h"
#include "game/combat/spawn/mode_manager.h"
#include "game/combat/spawn/monster_spawner.h"
#include "game/combat/spawn/ui_controll_hf.h"
#include "game/flow/level_manager_single_scene_type.h"
#include "game/flow/level_progress_dotted_linear_progress_bar_manager.h"
#include "game/flow/loading_and_disappear.h"
#include "game/flow/loading_manager_type2.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/services/ads/pellix_banner.h"
#include "game/services/ads/pellix_interstitial_ads.h"
#include "game/services/ads/pellix_open_ad.h"
#include "game/services/net/check_internet_connection.h"
#include "game/services/online/orvane_service_manager.h"
#include "game/services/online/time_manager.h"
#include "scenes/catalog.h"
#include "scenes/harvoc/farm_yield.h"
#include "scenes/harvoc/fight_stage.h"
#include "scenes/harvoc/harvoc_scenes.h"
#include "scenes/harvoc/harvoc_watcher.h"
#include "tests/fixtures/temp_save_dir.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr uint64_t kSeed = 4321;

using scenes::harvoc::HarvocWatcher;

// Launches given the same directory see the same saves. The seed matters to the test that compares
// whole runs; the others share kSeed.
engine::RuntimeSettings settings(const fixtures::TempSaveDir& dir, uint64_t seed = kSeed) {
    engine::RuntimeSettings s;
    s.seed = seed;
    s.save_dir = dir.path();
    return s;
}

// Steps until `done` holds or `seconds` of play have passed; true when it held.
bool play_until(engine::Runtime& rt, HarvocWatcher& watcher, double seconds,
                const std::function<bool()>& done) {
    // Cut down to whole frames. The watcher is handed every frame before `done` is asked, so a
    // condition may rely on the watcher's counts.
    const auto frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames; ++i) {
        rt.step(kFrame);
        watcher.frame(rt);
        if (done()) return true;
    }
    return false;
}

// Looked up in the runtime passed in, since a test may have two launches. The fight scene must be
// loaded, as the result is dereferenced.
LevelManager_Single_Scene_Type& levels(engine::Runtime& rt) {
    return *rt.find_first<LevelManager_Single_Scene_Type>();
}

bool challenge(engine::Runtime& rt) {
    return rt.find_first<Mode_Manager>()->currentMode == Mode_Manager::Mode::Challenge;
}

TEST(HarvocPlay, AutopilotFarmsPassesALevelAndTheNextLaunchStartsAtTheNextOne) {
    fixtures::TempSaveDir dir;
    int32_t coins = 0;
    {
        engine::Runtime rt(settings(dir));
        scenes::register_game(rt, "Harvoc_Fight");
        HarvocWatcher watcher;
        engine::LogCapture log;
        ASSERT_TRUE(rt.scenes().load(scenes::harvoc::kFightScene));
        // The tally is state kept by the runtime, so a new launch begins with a new count.
        ASSERT_TRUE(play_until(rt, watcher, 20.0, [&] {
            return rt.class_state<scenes::harvoc::FarmTally>().monsters >= 1;
        })) << "the hero farmed nothing";
        EXPECT_FALSE(challenge(rt));
        EXPECT_EQ(levels(rt).currentLevelIndex, 1);
        // play_until() stops at the first frame with a farmed monster, so the wallet holds the pay
        // for one and no more.
        EXPECT_EQ(rt.find_first<CoinManager>()->coin(), scenes::harvoc::kSlimeCoins)
            << "a farmed monster pays into the wallet";

        // Waits for the index to move on from 1 to 2. The autopilot has to switch to the challenge
        // and win the fight within this time, and the counters below check that it did so once and
        // without a loss.
        ASSERT_TRUE(play_until(rt, watcher, 100.0, [&] { return levels(rt).currentLevelIndex == 2; }))
            << "no level passed: " << watcher.levels_passed() << " passed, " << watcher.levels_failed()
            << " failed";
        EXPECT_TRUE(challenge(rt));
        EXPECT_EQ(watcher.levels_passed(), 1);
        EXPECT_EQ(watcher.levels_failed(), 0);
        EXPECT_EQ(watcher.mode_switches(), 1);
        EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Switched to challenge mode"));
        EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Saved level index: 2"));
        EXPECT_TRUE(log.texts(engine::LogLevel::Warning).empty())
            << log.texts(engine::LogLevel::Warning).front();
        EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << log.texts(engine::LogLevel::Error).front();

        // The farm is closed in the ring: no monster stands there.
        EXPECT_EQ(rt.find_first<MonsterSpawner>()->currentSpawnCount, 0);
        engine::SaveStore& store = engine::save_store(rt);
        // The fallback values differ from the expected ones here and in the next line, so a key
        // that was never saved cannot pass.
        EXPECT_EQ(store.load("level_index", int32_t{0}), 2);
        EXPECT_TRUE(store.load("level_completed_1", false));
        // Read before the game is left, to be compared with the wallet of the next launch.
        coins = rt.find_first<CoinManager>()->coin();
        // Leaving the game keeps the wallet.
        rt.app().quit();
        // Gives the runtime a frame to act on the quit before the block ends and destroys it.
        rt.step(kFrame);
    }

    engine::Runtime next(settings(dir));
    // No autopilot this time: it could farm, buy or fight, and the values read below should be
    // those that were saved.
    scenes::register_game(next, "Harvoc_Fight", false);
    HarvocWatcher watcher;
    engine::LogCapture log;
    ASSERT_TRUE(next.scenes().load(scenes::harvoc::kFightScene));
    next.step(kFrame);
    next.step(kFrame);
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Loaded level index: 2"));
    EXPECT_EQ(levels(next).currentLevelIndex, 2);
    EXPECT_EQ(next.find_first<CoinManager>()->coin(), coins);
    // The next challenge brings the second level's rival.
    ASSERT_TRUE(next.find_first<Mode_Manager>()->switch_challenge_mode_button->click());
    // There is no rival at first, and the pointer turns non-null once the stage has set one up.
    // The following check dereferences it, so the wait is asserted.
    ASSERT_TRUE(play_until(next, watcher, 3.0,
                           [&] { return next.find_first<scenes::harvoc::FightStage>()->rival(); }));
    // The second level's rival has 90 health, where the first level's has 60, so this tells that
    // the loaded level is really the one being played.
    EXPECT_EQ(next.find_first<scenes::harvoc::FightStage>()->rival()->get<AI_Health>()->maxHealth, 90.0f);
}

TEST(HarvocPlay, WithCoinsSavedTheAutopilotBuysTheStrongerHeroThenMoreMonstersAndBothAreKept) {
    fixtures::TempSaveDir dir;
    {
        engine::Runtime seed(settings(dir));
        engine::save_store(seed).save("coins", int32_t{300});
    }
    {
        engine::Runtime rt(settings(dir));
        scenes::register_game(rt, "Harvoc_Fight");
        HarvocWatcher watcher;
        ASSERT_TRUE(rt.scenes().load(scenes::harvoc::kFightScene));
        rt.step(kFrame);
        auto* farm = rt.find_first<Upgrade_And_Envolution_Manager>();
        // The splash and the start overlay come first.
        ASSERT_TRUE(play_until(rt, watcher, 30.0, [&] { return farm->upgrade_stats_level == 3; }))
            << "the farm got no more monsters";
        const engine::Object* hero = rt.find_first<CharacterInstantiator>()->playerObject.get();
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->get<AI_Health>()->maxHealth, 170.0f) << "the bought hero fights";
        // The hero first (200), then two monsters (40 and 48), then what the farm paid since.
        const int32_t farmed = rt.class_state<scenes::harvoc::FarmTally>().coins;
        EXPECT_EQ(rt.find_first<CoinManager>()->coin(), 300 - 200 - 40 - 48 + farmed);
        EXPECT_EQ(rt.find_first<MonsterSpawner>()->maxSpawnCount, 3);
        engine::SaveStore& store = engine::save_store(rt);
        EXPECT_EQ(store.load("SelectedCharacterIndex", int32_t{-1}), 1);
        EXPECT_EQ(store.load("_upgrade_level", int32_t{0}), 3);
    }

    engine::Runtime next(settings(dir));
    scenes::register_game(next, "Harvoc_Fight", false);
    ASSERT_TRUE(next.scenes().load(scenes::harvoc::kFightScene));
    next.step(kFrame);
    const engine::Object* hero = next.find_first<CharacterInstantiator>()->playerObject.get();
    ASSERT_NE(hero, nullptr) << "the chosen hero stands on the field from the start";
    EXPECT_EQ(hero->get<AI_Health>()->maxHealth, 170.0f);
    EXPECT_EQ(next.find_first<MonsterSpawner>()->maxSpawnCount, 3);
}

std::vector<std::string> progression(const engine::RecordingAnalytics& analytics,
                                     engine::ProgressionStatus status) {
    std::vector<std::string> names;
    for (const auto& e : analytics.events(engine::AnalyticsEventKind::Progression))
        if (e.status == status) names.push_back(e.name);
    return names;
}

// A launch from the first scene: splash and app-open ad, the start overlay over a farm that
// already plays, sign-in and server time, analytics, every placement's first load and the
// internet check; then a level passed and reported, and a lost fight retried from a reloaded
// scene that keeps the launch's services.
TEST(HarvocPlay, TheLaunchStartsEveryServiceAndTheRoadReportsToThem) {
    fixtures::TempSaveDir dir;
    engine::Runtime rt(settings(dir));
    scenes::register_game(rt, "Harvoc_Fight");
    auto& analytics = engine::install_analytics(rt, std::make_unique<engine::RecordingAnalytics>());
    auto& ads = dynamic_cast<engine::SimulatedAdService&>(engine::ad_service(rt));
    HarvocWatcher watcher;
    engine::LogCapture log;
    ASSERT_TRUE(rt.scenes().load(scenes::harvoc::kFightScene));
    rt.step(kFrame);
    engine::Object* splash = rt.find_object("Splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->active_self());
    engine::Object* services = rt.find_object("Services");
    ASSERT_NE(services, nullptr);

    ASSERT_TRUE(play_until(rt, watcher, 6.0, [&] { return !splash->active_self(); })) << "the splash stayed";
    EXPECT_EQ(ads.show_count(), 1) << "the app-open ad shows as the splash ends";
    const auto* overlay = rt.find_first<Loading_Manager_Type2>()->bg_canvasGroup.get();
    ASSERT_TRUE(play_until(rt, watcher, 15.0, [&] { return overlay->alpha() <= 0.0f; }))
        << "the start overlay never faded";
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Loading end"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "App open ad recorded an impression."));
    // The farm went on under the overlay.
    EXPECT_GE(rt.class_state<scenes::harvoc::FarmTally>().monsters, 1);
    EXPECT_GT(rt.find_first<Time_Manager>()->currentTimestamp, 0);
    EXPECT_TRUE(analytics.initialized());
    EXPECT_NE(rt.find_first<Pellix_Banner>()->_bannerView, nullptr);
    EXPECT_NE(rt.find_first<Pellix_Interstitial_Ads>()->_interstitialAd, nullptr);
    EXPECT_NE(rt.find_first<Pellix_Open_Ad>()->_appOpenAd, nullptr)
        << "a fresh app-open ad after the shown one";
    EXPECT_TRUE(Check_Internet_Connection::lastCheckSuccessful());

    ASSERT_TRUE(play_until(rt, watcher, 100.0, [&] { return levels(rt).currentLevelIndex == 2; }))
        << "no level passed";
    EXPECT_EQ(progression(analytics, engine::ProgressionStatus::Complete), std::vector<std::string>{"1"});
    EXPECT_EQ(rt.find_first<LevelProgress_Dotted_Linear_Progress_Bar_Manager>()->getCurrentLevel(), 1);
    EXPECT_EQ(engine::save_store(rt).load("currentLevel", int32_t{0}), 1);
    EXPECT_GE(rt.find_first<scenes::harvoc::FightStage>()->rivals_fallen(), 1);

    // The next rival wins: the hero falls as soon as the fight is on.
    auto* stage = rt.find_first<scenes::harvoc::FightStage>();
    ASSERT_TRUE(
        play_until(rt, watcher, 20.0, [&] { return stage->rival() && Fight::Instance().is_on_fight; }));
    rt.find_first<CharacterInstantiator>()->playerObject->get<AI_Health>()->DebugDamageAndKill();
    ASSERT_TRUE(play_until(rt, watcher, 10.0, [&] { return watcher.scene_builds() == 2; }))
        << "the lost fight was not retried";
    EXPECT_EQ(progression(analytics, engine::ProgressionStatus::Fail), std::vector<std::string>{"2"});
    rt.step(kFrame);
    EXPECT_EQ(rt.find_object("Services"), services) << "the reload kept the launch's services";
    EXPECT_EQ(rt.find_all<OrvaneServiceManager>().size(), 1u);
    EXPECT_EQ(rt.find_object("Splash"), nullptr) << "the splash plays once a launch";
    EXPECT_EQ(rt.find_first<Loading_Manager_Type2>(), nullptr);
    EXPECT_EQ(levels(rt).currentLevelIndex, 2) << "the retry is the same level";
    EXPECT_EQ(ads.show_count(), 1);
    EXPECT_TRUE(log.texts(engine::LogLevel::Warning).empty()) << log.texts(engine::LogLevel::Warning).front();
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << log.texts(engine::LogLevel::Error).front();
}

// A challenge set up by hand, as a player would: the mode button, then the fight button.
struct Ring {
    // Walks the game to the point where the pair stands ready and the fight button has not been
    // pressed. The results of the load, the click and the wait are not checked here, so the test
    // asserts challenge mode and the rival before it goes on.
    explicit Ring(const fixtures::TempSaveDir& dir) : rt(settings(dir)) {
        scenes::register_game(rt, "Harvoc_Fight", false);
        rt.scenes().load(scenes::harvoc::kFightScene);
        rt.step(kFrame);
        rt.find_first<Mode_Manager>()->switch_challenge_mode_button->click();
        // Waits until the loading cover has finished its run. The extra half second after it lets
        // the ring settle before the stage is looked up.
        play_until(rt, watcher, 3.0,
                   [&] { return !rt.find_first<Loading_And_Disappear>()->isCoroutineRunning; });
        rt.run_for(0.5);
        stage = rt.find_first<scenes::harvoc::FightStage>();
    }
    // The hero and the rival are fetched anew on each call, because continuing after a loss puts a
    // new pair in the ring. A reference kept from before would point at the fallen one.
    AI_Health& hero() { return *rt.find_first<CharacterInstantiator>()->playerObject->get<AI_Health>(); }
    AI_Health& rival() { return *stage->rival()->get<AI_Health>(); }
    engine::Button& fight_button() {
        return *rt.find_first<UI_Controll_HF>()->fight_button_ui->get_in_children<engine::Button>();
    }

    // Constructed before the watcher and destroyed after it. The stage pointer leads into this
    // runtime's scene and stays null until the constructor's last line.
    engine::Runtime rt;
    HarvocWatcher watcher;
    scenes::harvoc::FightStage* stage = nullptr;
};

TEST(HarvocPlay, ALostFightShowsOnlyTheFailedWindowAndContinueSetsUpTheSameLevelAgain) {
    fixtures::TempSaveDir dir;
    Ring ring(dir);
    ASSERT_TRUE(challenge(ring.rt));
    ASSERT_NE(ring.stage->rival(), nullptr);
    ASSERT_TRUE(ring.fight_button().click());
    ring.rt.run_for(1.0);
    // Kept to compare addresses later and never dereferenced, since this rival may be gone by
    // then.
    const engine::Object* first_rival = ring.stage->rival();

    // Both fall with no frame in between, the hero first. The level must be decided by the first
    // death, or the rival's fall would count as a win.
    ring.hero().DebugDamageAndKill();
    // The rival falling after the hero wins nothing.
    ring.rival().DebugDamageAndKill();
    ring.rt.step(kFrame);
    // run_for() and step() do not pass through the watcher, so it is shown this frame by hand; the
    // failed level is counted from it.
    ring.watcher.frame(ring.rt);
    // The manager survives the continue, unlike the pair of fighters, so this reference can be
    // used on both sides of the click.
    auto& manager = levels(ring.rt);
    ASSERT_TRUE(manager.level_faild_ui->active_self());
    EXPECT_FALSE(manager.level_complete_ui->active_self());
    EXPECT_EQ(ring.watcher.levels_failed(), 1);
    EXPECT_EQ(ring.watcher.levels_passed(), 0);

    ASSERT_TRUE(manager.level_faild_ui->get_in_children<engine::Button>()->click());
    ring.rt.run_for(0.5);
    EXPECT_FALSE(manager.level_faild_ui->active_self());
    EXPECT_EQ(manager.currentLevelIndex, 1);
    // Asks whether the keys exist at all, which is stricter than reading a value: a loss must not
    // write even an unchanged level index.
    EXPECT_FALSE(engine::save_store(ring.rt).has("level_index"));
    EXPECT_FALSE(engine::save_store(ring.rt).has("level_completed_1"));
    // A fresh pair waits for the fight button.
    EXPECT_NE(ring.stage->rival(), first_rival);
    EXPECT_FALSE(ring.hero().isDead);
    EXPECT_EQ(ring.hero().currentHealth, ring.hero().maxHealth);
    // 60 is the first level's rival, back at full health.
    EXPECT_EQ(ring.rival().currentHealth, 60.0f);
    // The fight bars follow the new pair, not the fallen one.
    for (PVP_2D_Health_Bar* bar : ring.rt.find_all<PVP_2D_Health_Bar>()) {
        // One loop covers both bars; the role decides which fighter and which full health a bar is
        // compared with, and the trace names the bar in a failure.
        const bool player = bar->roletype == Info_TAG::role::Player;
        SCOPED_TRACE(player ? "player bar" : "enemy bar");
        EXPECT_EQ(bar->aI_Health.get(), player ? &ring.hero() : &ring.rival());
        EXPECT_EQ(bar->currentHealth, player ? ring.hero().maxHealth : 60.0f);
    }
    // The second fight can be started too, so the loss has not left the button unusable.
    EXPECT_TRUE(ring.fight_button().click());
}

// What one launch logs in its first minute, with the progress the runner would print.
std::vector<std::string> played_log(uint64_t seed) {
    // An empty save directory for each run, so that coins or levels from one run cannot change the
    // next.
    fixtures::TempSaveDir dir;
    engine::LogCapture capture;
    engine::Runtime rt(settings(dir, seed));
    scenes::register_game(rt, "Harvoc_Fight");
    HarvocWatcher watcher;
    rt.scenes().load(scenes::harvoc::kFightScene);
    std::vector<std::string> log;
    // 3600 frames are one minute of play.
    for (int i = 0; i < 3600; ++i) {
        rt.step(kFrame);
        watcher.frame(rt);
        // True for frames 599, 1199 and so on up to 3599, six progress lines in all.
        if (i % 600 == 599) log.push_back(watcher.progress(rt));
    }
    // The captured messages follow the progress lines as one block, in the order in which they
    // were logged.
    for (const std::string& line : capture.texts()) log.push_back(line);
    return log;
}

TEST(HarvocPlay, OneSeedPlaysTheSameGameTwice) {
    const std::vector<std::string> first = played_log(77);
    // Equal seeds have to agree on every line, so anything random in the game must draw from the
    // runtime's seed.
    EXPECT_EQ(first, played_log(77));
    // Spawn points and explosive punches follow the seed.
    EXPECT_NE(first, played_log(78));
}

}  // namespace
