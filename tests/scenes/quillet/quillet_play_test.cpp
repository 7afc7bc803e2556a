// The hero-fight farm played end to end: by its autopilot over a launch and the next one, and
// by hand where a fallen hero is left alone.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/store/save_store.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/ai/handle_revive.h"
#include "game/combat/spawn/character_instantiator.h"
#include "game/flow/loading_manager_type2.h"
#include "game/flow/revive_manager.h"
#include "game/progression/heroes/hero_selection_manager.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"
#include "game/progression/rewards/daily_reward_panel.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/progression/wallet/gem_manager.h"
#include "game/services/online/time_manager.h"
#include "scenes/catalog.h"
#include "scenes/demo_online_backend.h"
#include "scenes/quillet/farm_monster.h"
#include "scenes/quillet/quillet_scenes.h"
#include "scenes/quillet/quillet_watcher.h"
#include "tests/fixtures/temp_save_dir.h"

namespace {

// Length of one simulated step, 60 to the second. The waits in these tests count steps of this
// size, so a slow machine makes a test take longer but does not change how much play it covers.
constexpr double kFrame = 1.0 / 60.0;
constexpr uint64_t kSeed = 1234;

// The temp directory is passed in, so two runtimes built from the same one share their saves,
// which the relaunch test relies on. Declare the directory before the runtime, so that it is
// destroyed after it.
engine::RuntimeSettings settings(const fixtures::TempSaveDir& dir, uint64_t seed = kSeed) {
    engine::RuntimeSettings s;
    s.seed = seed;
    s.save_dir = dir.path();
    return s;
}

// Steps until `done` holds or `seconds` of play have passed; true when it held.
bool play_until(engine::Runtime& rt, scenes::quillet::QuilletWatcher& watcher, double seconds,
                const std::function<bool()>& done) {
    // 150 s becomes 9000 frames. The cast drops a partial frame, and zero seconds returns false
    // without stepping.
    const auto frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames; ++i) {
        // The watcher must look at the frame just stepped, and `done` comes last because several
        // predicates read the watcher's counts. Nothing is checked before the first step, so a
        // condition that already holds still costs one frame.
        rt.step(kFrame);
        watcher.frame(rt);
        if (done()) return true;
    }
    return false;
}

// A name missing from the map counts as locked, just like an entry stored as false.
bool unlocked(const HeroSelectionManager& carousel, const std::string& name) {
    const auto it = carousel.unlockedCharacters.find(name);
    return it != carousel.unlockedCharacters.end() && it->second;
}

// The map can hold slots that are still unclaimed, so its size would not do as the count.
int32_t claims(const DailyRewardPanel& panel) {
    int32_t count = 0;
    for (const auto& entry : panel.claimStatus)
        if (entry.second) ++count;
    return count;
}

// Null when the scene has no placer or the placer holds no hero. The caller does not own the
// object.
engine::Object* placed_hero(engine::Runtime& rt) {
    const auto* placer = rt.find_first<CharacterInstantiator>();
    return placer ? placer->playerObject.get() : nullptr;
}

TEST(QuilletPlay, AutopilotFarmsEvolvesUnlocksEveryHeroAndTheNextLaunchKeepsIt) {
    fixtures::TempSaveDir dir;
    int32_t gems = 0;
    int32_t coins = 0;
    int32_t claimed = 0;
    {
        engine::Runtime rt(settings(dir));
        scenes::register_game(rt, "Velmora_Quillet");
        scenes::quillet::QuilletWatcher watcher;
        engine::LogCapture log;
        ASSERT_TRUE(rt.scenes().load(scenes::quillet::kFarmScene));
        rt.step(kFrame);
        auto& farm = *rt.find_first<Upgrade_And_Envolution_Manager>();
        auto& carousel = *rt.find_first<HeroSelectionManager>();
        auto& daily = *rt.find_first<DailyRewardPanel>();
        ASSERT_TRUE(play_until(rt, watcher, 300.0, [&] {
            return farm.evolution_stats_Level >= 3 && unlocked(carousel, "Samurai") &&
                   watcher.hero_revivals() >= 1 && claims(daily) >= 3;
        })) << watcher.progress(rt);

        EXPECT_TRUE(unlocked(carousel, "Viking")) << "bought with farmed coins";
        EXPECT_EQ(placed_hero(rt)->name(), "Samurai") << "the last unlock also took the field";
        EXPECT_TRUE(log.contains("Character Samurai unlocked after watching 3 ads."));
        const auto& tally = rt.class_state<scenes::quillet::FarmTally>();
        EXPECT_GE(tally.monsters_farmed, 10);
        // Every coin came from the farm, and went into upgrades, evolutions and the Viking.
        EXPECT_GE(tally.coins_earned, 300 + 150 + 300);
        EXPECT_LT(rt.find_first<CoinManager>()->coin(), tally.coins_earned);
        // Each fall was answered by the revive ad, which pays its 20 gems.
        EXPECT_EQ(watcher.hero_falls(), watcher.hero_revivals());
        gems = rt.find_first<GemManager>()->gems;
        EXPECT_EQ(gems, 20 * watcher.hero_revivals());
        EXPECT_TRUE(log.texts(engine::LogLevel::Warning).empty())
            << log.texts(engine::LogLevel::Warning).front();
        EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << log.texts(engine::LogLevel::Error).front();

        engine::SaveStore& store = engine::save_store(rt);
        EXPECT_EQ(store.load("_evolution_level", int32_t{0}), 3);
        EXPECT_EQ(store.load("SelectedCharacterIndex", int32_t{-1}), 2);
        claimed = claims(daily);
        coins = rt.find_first<CoinManager>()->coin();
        // The launch just ends, as the runner's does: the wallets still keep their balances.
    }

    engine::Runtime next(settings(dir));
    scenes::register_game(next, "Velmora_Quillet", false);
    scenes::quillet::QuilletWatcher next_watcher;
    ASSERT_TRUE(next.scenes().load(scenes::quillet::kFarmScene));
    // The claims are read back once the server time has come.
    ASSERT_TRUE(play_until(next, next_watcher, 3.0,
                           [&] { return next.find_first<Loading_Manager_Type2>()->is_able_to_play_game; }));
    EXPECT_EQ(next.find_first<Upgrade_And_Envolution_Manager>()->evolution_stats_Level, 3);
    EXPECT_EQ(next.find_first<Upgrade_And_Envolution_Manager>()->GetCurrentPoolerTag(), "Ogre");
    const auto& carousel = *next.find_first<HeroSelectionManager>();
    EXPECT_TRUE(unlocked(carousel, "Viking"));
    EXPECT_TRUE(unlocked(carousel, "Samurai"));
    ASSERT_NE(placed_hero(next), nullptr);
    EXPECT_EQ(placed_hero(next)->name(), "Samurai") << "the saved hero takes the field again";
    EXPECT_EQ(next.find_first<GemManager>()->gems, gems);
    EXPECT_EQ(next.find_first<CoinManager>()->coin(), coins);
    EXPECT_EQ(claims(*next.find_first<DailyRewardPanel>()), claimed);
}

TEST(QuilletPlay, TheServerTimeReleasesTheOverlayOnTheDemoClock) {
    fixtures::TempSaveDir dir;
    engine::Runtime rt(settings(dir));
    scenes::register_game(rt, "Velmora_Quillet", false);
    scenes::quillet::QuilletWatcher watcher;
    ASSERT_TRUE(rt.scenes().load(scenes::quillet::kFarmScene));
    rt.step(kFrame);
    const auto& loading = *rt.find_first<Loading_Manager_Type2>();
    // The reply comes after sign-in and one call of frame-time latency, well before the 5 s
    // release of its own.
    ASSERT_TRUE(play_until(rt, watcher, 3.0, [&] { return loading.is_able_to_play_game; }));
    const double released_at = rt.time();
    // Tighter than the 3 s wait above: a release at 2.5 s would pass the wait but fail here.
    EXPECT_LT(released_at, 2.0);
    const std::int64_t now = rt.find_first<Time_Manager>()->currentTimestamp;
    EXPECT_GE(now, scenes::kDemoServerStartMs);
    EXPECT_LE(now, scenes::kDemoServerStartMs + 3000) << "the server clock starts at its fixed time";
    // The first daily slot opens a period of server time after the first opening.
    auto& daily = *rt.find_first<DailyRewardPanel>();
    // The slot has to be seen closed first, otherwise the wait below could succeed on a button
    // that was open from the start.
    EXPECT_FALSE(daily.items.front().claim_button->interactable());
    EXPECT_TRUE(
        play_until(rt, watcher, 25.0, [&] { return daily.items.front().claim_button->interactable(); }));
    // The wait returns on the very frame the first slot opens, so this shows that the slots do not
    // open together.
    EXPECT_FALSE(daily.items[1].claim_button->interactable());
}

TEST(QuilletPlay, AHeroLeftAloneGetsUpByItselfWithoutGemsAndFightsOn) {
    fixtures::TempSaveDir dir;
    engine::Runtime rt(settings(dir));
    scenes::register_game(rt, "Velmora_Quillet", false);
    scenes::quillet::QuilletWatcher watcher;
    ASSERT_TRUE(rt.scenes().load(scenes::quillet::kFarmScene));
    // A predicate that stays false simply plays one second, and the result is ignored on purpose.
    play_until(rt, watcher, 1.0, [] { return false; });
    // Without the autopilot nobody starts the fight, so the test presses the button itself.
    ASSERT_TRUE(rt.find_first<scenes::quillet::FarmStart>()->fight_button->click());
    engine::Object* hero = placed_hero(rt);
    ASSERT_NE(hero, nullptr);
    auto& health = *hero->get<AI_Health>();
    auto& brain = *hero->get<Custom_Slender_AI_IO_Type_1>();
    EXPECT_TRUE(brain.on_off) << "the fight switch woke the hero";

    // Capture begins just before the fall, so the log checks below cover only the fall and what
    // follows it.
    engine::LogCapture log;
    health.DebugDamageAndKill();
    const auto& revive = *rt.find_first<Revive_Manager>();
    // Together with the next wait this brackets the delay: the countdown must be idle in every
    // frame of the first 1.9 s, then start within another 0.3 s.
    EXPECT_FALSE(play_until(rt, watcher, 1.9, [&] { return revive.countdownCoroutine.running(); }));
    ASSERT_TRUE(play_until(rt, watcher, 0.3, [&] { return revive.countdownCoroutine.running(); }))
        << "the offer opens 2 s after the fall";
    const auto& handle = *hero->get<Handle_Revive>();
    EXPECT_TRUE(handle.sprite->active_self());

    ASSERT_TRUE(play_until(rt, watcher, 11.0, [&] { return !health.isDead; }));
    EXPECT_TRUE(log.contains("Revive timer reached 0!"));
    EXPECT_FALSE(handle.sprite->active_self());
    // Checked on the same frame the hero stops being dead, before later fighting can lower its
    // health.
    EXPECT_EQ(health.currentHealth, health.maxHealth);
    EXPECT_EQ(rt.find_first<GemManager>()->gems, 0) << "only the ad pays gems";
    EXPECT_EQ(watcher.hero_falls(), 1);
    // The watcher counts this revival although no ad was shown, so its count alone does not say
    // how many gems were paid.
    EXPECT_EQ(watcher.hero_revivals(), 1);
    // The window's own countdown runs out about then; in this game that fails nothing.
    play_until(rt, watcher, 1.0, [] { return false; });
    EXPECT_FALSE(revive.countdownCoroutine.running());
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << log.texts(engine::LogLevel::Error).front();

    // Back on its feet, the hero farms again.
    const int32_t farmed = rt.class_state<scenes::quillet::FarmTally>().monsters_farmed;
    // Compared with the count taken after the revival, since monsters farmed before the fall would
    // satisfy a fixed number.
    EXPECT_TRUE(play_until(rt, watcher, 20.0, [&] {
        return rt.class_state<scenes::quillet::FarmTally>().monsters_farmed > farmed;
    }));
}

// What one launch logs in its first part, with the progress the runner would print.
std::vector<std::string> played_log(uint64_t seed) {
    // A new directory for each call, so the second run does not start from the progress the first
    // one saved.
    fixtures::TempSaveDir dir;
    // Created before the runtime, so lines logged during its construction and registration are
    // compared too.
    engine::LogCapture capture;
    engine::Runtime rt(settings(dir, seed));
    scenes::register_game(rt, "Velmora_Quillet");
    scenes::quillet::QuilletWatcher watcher;
    rt.scenes().load(scenes::quillet::kFarmScene);
    std::vector<std::string> log;
    for (int i = 0; i < 3600; ++i) {
        rt.step(kFrame);
        watcher.frame(rt);
        // True at i = 299, 599 and so on up to 3599, which gives twelve progress lines over the 60
        // s.
        if (i % 300 == 299) log.push_back(watcher.progress(rt));
    }
    for (const std::string& line : watcher.summary(rt)) log.push_back(line);
    for (const std::string& line : capture.texts()) log.push_back(line);
    return log;
}

// The whole lists are compared, order included, so one line that depends on real time or on
// unseeded randomness breaks the match.
TEST(QuilletPlay, OneSeedPlaysTheSameFarmTwice) { EXPECT_EQ(played_log(77), played_log(77)); }

}  // namespace
