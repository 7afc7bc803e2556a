#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/ui/text.h"
#include "game/core/ui/toast_effect.h"
#include "game/services/ads/pellix_double_reward.h"
#include "game/services/ads/pellix_mysterychest_reward.h"
#include "game/services/ads/pellix_outofbullet_reward.h"
#include "game/services/ads/pellix_refresh_skill_reward.h"
#include "game/services/ads/pellix_revive_reward.h"
#include "game/services/ads/pellix_unlock_character_reward.h"
#include "tests/fixtures/toast_stage.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A launch with a scripted ad network on a virtual clock (callbacks on its own thread) and a
// toast manager, so that "no ad" answers can be seen.
struct Ads : ::testing::Test {
    // Declared first because the two members below are built from it. Members are destroyed in
    // reverse order, so the runtime outlives the toast stage.
    Runtime rt;
    // Ownership goes to the service host with the unique_ptr; the reference stays behind for
    // scripting the network and reading its counters.
    SimulatedAdService& ads =
        install_ad_service(rt, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
    fixtures::ToastStage toasts{rt};

    // Lets the network finish what is due, then one frame hands the results to the game.
    void settle() {
        // The network must run before the frame. In the opposite order the results would sit in
        // the queue until some later step, and the checks after settle() would see the old state.
        ads.run_until_idle();
        rt.step(kFrame);
    }
    // The index is not checked here, so a test asserts the toast count before it reads a text.
    std::string toast_text(int index) const {
        return toasts.toast(index)->find_child("Label")->get<Text>()->text();
    }
};

TEST_F(Ads, ARewardReachesTheHandlersOnceOnTheGameThreadInSubscriptionOrder) {
    auto& revive = rt.create_object("Revive").add<Pellix_Revive_Reward>();
    // One frame for the placement to start and settle() to bring its ad back; the show further
    // down needs that ad in hand.
    rt.step(kFrame);
    settle();
    ASSERT_TRUE(revive._rewardedAd) << "loaded at start";

    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    Object& first = rt.create_object("First");
    Object& second = rt.create_object("Second");
    // Only this first handler records its thread, which is why one entry is expected in threads
    // although two handlers run.
    auto a = Pellix_Revive_Reward::OnRewarded().connect(first, [&] {
        calls.push_back("first");
        threads.push_back(std::this_thread::get_id());
    });
    auto b = Pellix_Revive_Reward::OnRewarded().connect(second, [&] { calls.push_back("second"); });

    LogCapture log;
    revive.ShowRewardedAd();
    // The network is run without a frame, where settle() would do both, so that the gap between
    // the two can be checked: the reward has been earned but no handler has been called yet.
    ads.run_until_idle();
    EXPECT_TRUE(calls.empty()) << "nothing runs on the ad network's thread";
    rt.step(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], rt.dispatcher().game_thread());
    EXPECT_TRUE(log.contains("Rewarded ad rewarded the user. Type: coins, amount: 1."));
    EXPECT_TRUE(log.contains("Rewarded ad full screen content closed."));
    // One load at the start and one from the close. The second ad has been requested at this point
    // but not handed over; the settle() below does that.
    EXPECT_EQ(ads.load_count(AdFormat::Rewarded), 2) << "a close loads the next ad";
    settle();
    EXPECT_TRUE(revive._rewardedAd);
    // The one live ad is the reloaded one. If the placement still held the ad it had shown, the
    // count would be 2.
    EXPECT_EQ(ads.live_ads(), 1) << "the shown ad was released before the next load";
}

TEST_F(Ads, TwoRewardsInOneShowRaiseTwoEventsAndADestroyedSubscriberIsSkipped) {
    // A single show that earns its reward twice before it closes. The events are expected per
    // reward and not per show, so the surviving subscriber ends at 2.
    ads.script_shows(AdFormat::Rewarded, {{AdStep::opened(), AdStep::reward_earned("gems", 5, 10),
                                           AdStep::reward_earned("gems", 5, 10), AdStep::closed(10)}});
    auto& chest = rt.create_object("Chest").add<Pellix_MysteryChest_Reward>();
    rt.step(kFrame);
    settle();

    int kept = 0;
    int gone = 0;
    Object& stays = rt.create_object("Stays");
    Object& leaves = rt.create_object("Leaves");
    auto a = Pellix_MysteryChest_Reward::OnRewarded().connect(stays, [&] { ++kept; });
    auto b = Pellix_MysteryChest_Reward::OnRewarded().connect(leaves, [&] { ++gone; });
    // The subscriber goes away before the show while its connection b is still in scope, so the
    // destroyed owner alone has to keep the handler from running.
    rt.destroy(leaves);
    rt.step(kFrame);

    chest.ShowRewardedAd();
    settle();
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(gone, 0);
}

TEST_F(Ads, NoAdReadyShowsTheToastAndRaisesNothing) {
    ads.script_loads(AdFormat::Rewarded, {LoadOutcome::hang()});
    auto& refill = rt.create_object("Refill").add<Pellix_Outofbullet_Reward>();
    auto& unlock = rt.create_object("Unlock").add<Pellix_Unlock_Character_Reward>();
    rt.step(kFrame);
    int rewards = 0;
    auto a = Pellix_Outofbullet_Reward::OnRewarded().connect(refill, [&] { ++rewards; });

    refill.ShowRewardedAd();
    ASSERT_EQ(toasts.toast_count(), 1);
    EXPECT_EQ(toast_text(0), "Ad load failed");
    unlock.ShowRewardedAd();
    EXPECT_EQ(toasts.toast_count(), 1) << "the unlock placement answers with silence";
    settle();
    EXPECT_EQ(rewards, 0);

    // The toast is reached through its Instance: a scene without one fails there, loudly.
    rt.destroy_now(toasts.toasts->object());
    LogCapture log;
    EXPECT_THROW(refill.ShowRewardedAd(), MissingReferenceError);
    EXPECT_FALSE(log.contains("Ad load failed"));
    EXPECT_NO_THROW(unlock.ShowRewardedAd()) << "the unlock placement needs no toast";
}

TEST_F(Ads, ACloseReloadsAFailedShowReloadsAndAFailedLoadStays) {
    auto& revive = rt.create_object("Revive").add<Pellix_Revive_Reward>();
    rt.step(kFrame);
    settle();
    // Applies to the reload that follows the close. Its late answer opens a gap in which the
    // placement has no ad.
    ads.script_loads(AdFormat::Rewarded, {LoadOutcome::success(1000)});
    revive.ShowRewardedAd();
    // Advances just to the end of the watched ad. Using settle() here would also finish the slow
    // reload, and the press without an ad could not be tested.
    ads.advance(ads.options().watch_ms);
    rt.step(kFrame);
    EXPECT_FALSE(revive._rewardedAd) << "closed; the next one is on its way";
    revive.ShowRewardedAd();
    EXPECT_EQ(toasts.toast_count(), 1) << "pressed again before the reload arrived";
    settle();
    ASSERT_TRUE(revive._rewardedAd);

    ads.script_shows(AdFormat::Rewarded, {{AdStep::failed_to_open(7, "busy")}});
    LogCapture log;
    revive.ShowRewardedAd();
    settle();
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Rewarded ad failed to open full screen content with error : Ad error 7: busy"));
    // Three loads so far: at the start, after the close and after the failed show. The press that
    // found no ad added none.
    EXPECT_EQ(ads.load_count(AdFormat::Rewarded), 3);
    // The previous settle() delivered the failed open in its frame, and that started the reload; a
    // second one is needed to bring the new ad back.
    settle();
    EXPECT_TRUE(revive._rewardedAd);

    ads.script_loads(AdFormat::Rewarded, {LoadOutcome::failure(3, "No fill")});
    // Asks for a load while an ad is still in hand. The placement ends up empty, so the old ad is
    // given up even though the new load fails.
    revive.LoadRewardedAd();
    settle();
    // Ten frames and another run of the network give a retry the chance to show itself; the fourth
    // load is the one requested by hand.
    rt.run_frames(10);
    ads.run_until_idle();
    EXPECT_FALSE(revive._rewardedAd);
    EXPECT_EQ(ads.load_count(AdFormat::Rewarded), 4) << "a failed load is not retried";
}

TEST_F(Ads, OnlyThreePlacementsLogTheirFailedLoad) {
    // Unlike a script, the default answers every load that has no outcome of its own, so all six
    // placements fail. It has to be set before they start.
    ads.set_default_load(LoadOutcome::failure(3, "No fill"));
    LogCapture log;
    rt.create_object("Double").add<Pellix_Double_Reward>();
    rt.create_object("Chest").add<Pellix_MysteryChest_Reward>();
    rt.create_object("Refill").add<Pellix_Outofbullet_Reward>();
    rt.create_object("Skill").add<Pellix_Refresh_Skill_Reward>();
    rt.create_object("Revive").add<Pellix_Revive_Reward>();
    rt.create_object("Unlock").add<Pellix_Unlock_Character_Reward>();
    rt.step(kFrame);
    settle();
    // Six loads fail but three lines appear. The count does not tell which placements wrote them.
    EXPECT_EQ(log.count("Rewarded ad failed to load an ad with error : Ad error 3: No fill"), 3u);
    EXPECT_EQ(ads.init_calls(), 6) << "every placement initialises; the service takes it once";
    EXPECT_TRUE(ads.initialized());
}

TEST_F(Ads, EachPlacementTakesTheTestUnitOrItsProductionUnit) {
    struct Case {
        const char* name;
        bool test;
    };
    for (const Case c : {Case{"production", false}, Case{"test", true}}) {
        SCOPED_TRACE(c.name);
        // A runtime of its own for each case, so that the load counts start at zero and no
        // placement is left over from the case before.
        Runtime runtime;
        auto& sim =
            install_ad_service(runtime, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
        // The batch holds back the start-up of the new components until end_batch(). The ids and
        // flags set in between are therefore in place when the unit id is chosen; it can be read
        // right after the batch, before any frame.
        runtime.begin_batch();
        auto& dbl = runtime.create_object("A").add<Pellix_Double_Reward>();
        auto& chest = runtime.create_object("B").add<Pellix_MysteryChest_Reward>();
        auto& refill = runtime.create_object("C").add<Pellix_Outofbullet_Reward>();
        auto& skill = runtime.create_object("D").add<Pellix_Refresh_Skill_Reward>();
        auto& revive = runtime.create_object("E").add<Pellix_Revive_Reward>();
        auto& unlock = runtime.create_object("F").add<Pellix_Unlock_Character_Reward>();
        // Four placements take their production id from this field. The chest and the unlock
        // placement are not given one, and the checks below expect fixed ids from them.
        dbl.android_id = "double-prod";
        refill.android_id = "refill-prod";
        skill.android_id = "skill-prod";
        revive.android_id = "revive-prod";
        for (bool* flag : {&dbl.use_test_ad, &chest.use_test_ad, &refill.use_test_ad, &skill.use_test_ad,
                           &revive.use_test_ad, &unlock.use_test_ad})
            *flag = c.test;
        runtime.end_batch();
        const std::string t = sim.test_unit_id(AdFormat::Rewarded);
        EXPECT_EQ(dbl._adUnitId, c.test ? t : "double-prod");
        EXPECT_EQ(chest._adUnitId, c.test ? t : "arena-rewarded-mystery-chest");
        EXPECT_EQ(refill._adUnitId, c.test ? t : "refill-prod");
        EXPECT_EQ(skill._adUnitId, c.test ? t : "skill-prod");
        EXPECT_EQ(revive._adUnitId, c.test ? t : "revive-prod");
        EXPECT_EQ(unlock._adUnitId, c.test ? t : "arena-rewarded-unlock-character");
        runtime.step(kFrame);
        sim.run_until_idle();
        // With the test unit all six placements ask for the same id, which gives 6 loads. In
        // production each has its own, so the revive id is loaded once.
        EXPECT_EQ(sim.load_count(c.test ? t : "revive-prod"), c.test ? 6 : 1);
    }
}

TEST_F(Ads, TestKeysCountSubscribersAndDeliverThreeRewardsInOneFrame) {
    auto& dbl = rt.create_object("Double").add<Pellix_Double_Reward>();
    auto& unlock = rt.create_object("Unlock").add<Pellix_Unlock_Character_Reward>();
    dbl.enable_debugg = true;
    unlock.enable_debugg = true;
    rt.step(kFrame);
    auto& input = InputState::of(rt).feed();
    LogCapture log;
    input.tap(Key::R);
    rt.step(kFrame);
    EXPECT_TRUE(log.contains("<color=green>Number of subscribers to OnRewarded: 0</color>"));
    // The double placement's event is reached as a field of the component, where the other
    // placements offer a static OnRewarded() call.
    auto a = dbl.OnRewarded.connect(dbl, [] {});
    auto b = dbl.OnRewarded.connect(dbl, [] {});
    rt.step(kFrame);
    input.tap(Key::R);
    rt.step(kFrame);
    EXPECT_TRUE(log.contains("<color=green>Number of subscribers to OnRewarded: 2</color>"));
    // No settle() has run in this test, so no ad has been handed over: the unlock placement hears
    // R as well and has nothing to show.
    EXPECT_EQ(ads.show_count(), 0) << "the double placement's R only counts";

    int rewards = 0;
    auto c = Pellix_Unlock_Character_Reward::OnRewarded().connect(unlock, [&] { ++rewards; });
    rt.step(kFrame);
    // One tap and one frame raise all three rewards without an ad being shown, which lets a
    // handler be tried without the network.
    input.tap(Key::T);
    rt.step(kFrame);
    EXPECT_EQ(rewards, 3);
}

TEST_F(Ads, TheRKeyShowsOnlyOnPlacementsThatHaveItAndOnlyWhileDebuggingIsOn) {
    auto& revive = rt.create_object("Revive").add<Pellix_Revive_Reward>();
    auto& refill = rt.create_object("Refill").add<Pellix_Outofbullet_Reward>();
    auto& chest = rt.create_object("Chest").add<Pellix_MysteryChest_Reward>();
    auto& unlock = rt.create_object("Unlock").add<Pellix_Unlock_Character_Reward>();
    auto& skill = rt.create_object("Skill").add<Pellix_Refresh_Skill_Reward>();
    rt.step(kFrame);
    settle();
    struct Case {
        const char* name;
        // A reference to the component's own flag. The case itself is const, yet assigning through
        // it switches the placement's debugging on and off.
        bool& debug;
        int shows;
    };
    const Case cases[] = {{"revive", revive.enable_debugg, 1},
                          {"out of bullet", refill.enable_debugg, 1},
                          {"mystery chest", chest.enable_debugg, 1},
                          {"unlock", unlock.enable_debugg, 1},
                          {"refresh skill answers no key", skill.enable_debugg, 0}};
    auto& input = InputState::of(rt).feed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shows add up over the cases, so each case compares with the count it started from.
        const int before = ads.show_count();
        input.tap(Key::R);
        rt.step(kFrame);
        EXPECT_EQ(ads.show_count(), before) << "no key while debugging is off";
        c.debug = true;
        input.tap(Key::R);
        rt.step(kFrame);
        EXPECT_EQ(ads.show_count(), before + c.shows);
        // Switched off before the next case, so that one placement at a time can answer R. The
        // settle() after it plays the shown ad to its end and brings the reload.
        c.debug = false;
        settle();
    }
}

TEST_F(Ads, CallbacksForADestroyedPlacementAreDropped) {
    // The delayed answer makes sure that the placement is gone before its ad arrives.
    ads.script_loads(AdFormat::Rewarded, {LoadOutcome::success(500)});
    Object& holder = rt.create_object("Refill");
    holder.add<Pellix_Outofbullet_Reward>();
    rt.step(kFrame);
    rt.destroy(holder);
    rt.step(kFrame);
    ads.run_until_idle();
    // The frame in which the late callback would run. It has to be stepped after the network, or
    // the dropped callback would never be put to the test.
    rt.step(kFrame);
    EXPECT_EQ(ads.live_ads(), 1) << "the late ad is nobody's, and nothing touched the gone placement";
}

}  // namespace
