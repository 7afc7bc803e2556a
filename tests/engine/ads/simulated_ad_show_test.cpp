/*
 * Covers what happens after a load: showing an ad, the events it plays, and its end by closing,
 * failing or being destroyed. A show takes a script of steps with delays, and the service plays
 * them on the virtual clock while AdEventLog writes each event with its time. The tests then
 * compare the whole list, so a missing, extra or late event fails. The fixture keeps time at 0
 * until the show, which lets expected times be read straight off the script.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_probe.h"
#include "engine/ads/simulated_ad_service.h"

namespace engine {
namespace {

using testing::AdEventLog;
using testing::LoadProbe;
using Events = std::vector<std::string>;

// A scripted service with one rewarded ad loaded at t = 0 and an event log on it.
class ShownAd : public ::testing::Test {
protected:
    void SetUp() override {
        sim.set_default_load(LoadOutcome::success(0));
        sim.load_rewarded("unit", {}, probe.rewarded());
        // A zero latency and a zero step deliver the ad while the clock stays at 0.
        sim.advance(0);
        ad = probe.rewarded_ad();
        // A fatal failure in SetUp skips the test body, so the tests may use ad without a null
        // check.
        ASSERT_NE(ad, nullptr);
        log.attach(*ad);
    }

    // Dereferences the lookup directly, so it may be used just for an ad that this service knows.
    AdId id() const { return *sim.id_of(*ad); }

    // Declared before log, which keeps a reference to it.
    SimulatedAdService sim{SimulatedAdOptions::scripted()};
    LoadProbe probe;
    std::shared_ptr<RewardedAd> ad;
    AdEventLog log{sim};
};

TEST_F(ShownAd, DemoScriptOpensPaysRewardsOnceAndClosesAfterTheWatch) {
    const std::int64_t watch = sim.options().watch_ms;
    EXPECT_TRUE(ad->can_show());
    ad->show(log.reward_handler());
    // The ad is spent from the moment of the call, before any event has been delivered.
    EXPECT_FALSE(ad->can_show());
    sim.run_until_idle();
    const std::string end = "@" + std::to_string(watch);
    EXPECT_EQ(log.events(), (Events{"opened@0", "impression@0", "paid 1250 USD@0", "reward coins 1" + end,
                                    "closed" + end}));
    EXPECT_EQ(sim.show_count(), 1);
    EXPECT_FALSE(ad->can_show());
}

TEST_F(ShownAd, ScriptedShowsPlayTheirStepsInOrderWithTheirDelays) {
    struct Case {
        const char* name;
        AdScript script;
        Events expected;
    };
    // A step's delay counts from the step before it, not from the show: gems with delays 100 and
    // 100, then a close with 50, give 100, 200 and 250. The late reward falls at 10 + 10 + 10 + 5
    // = 35, after the close.
    const std::vector<Case> cases = {
        {"no reward", {AdStep::opened(), AdStep::closed(500)}, {"opened@0", "closed@500"}},
        {"reward twice",
         {AdStep::opened(), AdStep::reward_earned("gems", 5, 100), AdStep::reward_earned("gems", 5, 100),
          AdStep::closed(50)},
         {"opened@0", "reward gems 5@100", "reward gems 5@200", "closed@250"}},
        {"reward after close",
         {AdStep::opened(10), AdStep::clicked(10), AdStep::closed(10),
          AdStep::reward_earned("coins", 1.5, 5)},
         {"opened@10", "clicked@20", "closed@30", "reward coins 1.5@35"}},
        {"failed to open", {AdStep::failed_to_open(7, "busy", 40)}, {"failed 7@40"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedAdService s(SimulatedAdOptions::scripted());
        s.set_default_load(LoadOutcome::success(0));
        s.script_shows(AdFormat::Rewarded, {c.script});
        LoadProbe p;
        s.load_rewarded("unit", {}, p.rewarded());
        s.advance(0);
        AdEventLog events(s);
        events.attach(*p.rewarded_ad());
        const std::int64_t start = s.now_ms();
        // The expected times are absolute, so they hold only if the show starts at 0.
        ASSERT_EQ(start, 0);
        p.rewarded_ad()->show(events.reward_handler());
        s.run_until_idle();
        EXPECT_EQ(events.events(), c.expected);
    }
}

TEST_F(ShownAd, AfterAFailedShowTheSameAdCanBeTriedAgainUnlessConfiguredOtherwise) {
    // Two scripts in one queue: the first show takes the failure, the second the normal run.
    sim.script_shows("unit", {{AdStep::failed_to_open(7, "busy")}, {AdStep::opened(), AdStep::closed()}});
    ad->show();
    sim.run_until_idle();
    EXPECT_TRUE(ad->can_show());
    ad->show();
    sim.run_until_idle();
    EXPECT_EQ(log.events(), (Events{"failed 7@0", "opened@0", "closed@0"}));

    SimulatedAdService strict(SimulatedAdOptions::scripted());
    strict.set_can_show_after_failed_show(false);
    strict.script_shows(AdFormat::Interstitial, {{AdStep::failed_to_open(7, "busy")}});
    LoadProbe p;
    strict.load_interstitial("unit", {}, p.full_screen());
    strict.run_until_idle();
    p.ad()->show();
    strict.run_until_idle();
    // The same failure now uses the ad up, because the setting was turned off for this service.
    EXPECT_FALSE(p.ad()->can_show());
}

TEST_F(ShownAd, ShowingAnAdThatCannotShowFailsToOpen) {
    sim.force_cannot_show(true);
    EXPECT_FALSE(ad->can_show());
    ad->show();
    sim.run_until_idle();
    sim.force_cannot_show(false);
    EXPECT_TRUE(ad->can_show()) << "a refused show does not use the ad up";

    // The switch for a single ad works with the general one off, and has to be cleared again
    // before the real shows below.
    sim.force_cannot_show(id(), true);
    EXPECT_FALSE(ad->can_show());
    sim.force_cannot_show(id(), false);

    sim.set_default_show_script({AdStep::opened(), AdStep::reward_earned("coins", 1, 100), AdStep::closed()});
    int stolen = 0;
    ad->show(log.reward_handler());
    // Refused with an event instead of an exception. It is logged after "opened@0" because the
    // first show was queued earlier, and that show then plays on to its end at 100.
    ad->show([&](const Reward&) { ++stolen; });  // again while it is on screen
    sim.run_until_idle();
    const std::string refused = "failed " + std::to_string(ad_error_code::not_ready);
    EXPECT_EQ(log.events(),
              (Events{refused + "@0", "opened@0", refused + "@0", "reward coins 1@100", "closed@100"}));
    EXPECT_EQ(stolen, 0) << "a refused show must not take over the running show's reward";
    // Refused shows count too: one while forced off, one that ran, one on top of it.
    EXPECT_EQ(sim.show_count(), 3);
}

TEST_F(ShownAd, DestroyEndsItsEventsAndOnlyInjectedLateOnesStillArrive) {
    sim.set_default_show_script({AdStep::opened(), AdStep::paid(10, "EUR", 100), AdStep::closed(100)});
    ad->show(log.reward_handler());
    // Stops between "opened" at 0 and the paid step at 100, so the ad is destroyed with two steps
    // still to come.
    sim.advance(50);
    EXPECT_EQ(sim.live_ads(), 1);
    ad->destroy();
    EXPECT_FALSE(ad->can_show());
    EXPECT_EQ(sim.live_ads(), 0);
    EXPECT_EQ(sim.destroy_count(), 1);
    sim.run_until_idle();
    EXPECT_EQ(log.events(), (Events{"opened@0"}));

    // The dropped steps still carried the clock to 200 (100 for paid, 100 more for closed), so an
    // injected delay of 20 lands at 220.
    sim.inject(id(), AdStep::closed(), 20);
    // Arrives through the handler given to show() before the destroy, which the service must
    // therefore still hold.
    sim.inject(id(), AdStep::reward_earned("coins", 1));
    ad->show();  // a destroyed ad is silent
    sim.run_until_idle();
    EXPECT_EQ(log.events(), (Events{"opened@0", "reward coins 1@200", "closed@220"}));
    ASSERT_EQ(sim.ads().size(), 1u);
    EXPECT_TRUE(sim.ads()[0].destroyed);
    // The show after destroy() raised the count though it produced no event.
    EXPECT_EQ(sim.ads()[0].shows, 2);
}

TEST_F(ShownAd, ResponseInfoNamesTheUnitAndFormat) {
    const std::string info = ad->response_info();
    EXPECT_NE(info.find("unit"), std::string::npos);
    EXPECT_NE(info.find("rewarded"), std::string::npos);
    EXPECT_EQ(ad->format(), AdFormat::Rewarded);
    EXPECT_EQ(ad->unit_id(), "unit");
}

TEST_F(ShownAd, HandlerMayDestroyTheAdOrReloadFromInsideAnEvent) {
    LoadProbe next;
    // Takes the place of the log's own closed handler, which is why no "closed@10" appears in the
    // expected list.
    ad->on_closed([&] {
        // Runs inside an event callback, so the service must allow calls back into it at that
        // point. The impression due at 20 is dropped by this destroy.
        ad->destroy();
        sim.load_rewarded("unit", {}, next.rewarded());
    });
    sim.set_default_show_script({AdStep::opened(), AdStep::closed(10), AdStep::impression(10)});
    ad->show();
    sim.run_until_idle();
    EXPECT_EQ(log.events(), (Events{"opened@0"}));
    EXPECT_NE(next.rewarded_ad(), nullptr);
    // The old ad is gone and the reloaded one lives, so the count is 1 and not 2 or 0.
    EXPECT_EQ(sim.live_ads(), 1);
}

}  // namespace
}  // namespace engine
