/*
 * Covers the way from a load or initialize call to its completion in the simulated ad service.
 * Tests first queue outcomes with the script calls, then start loads, then move the virtual clock;
 * a LoadProbe or a local lambda collects what arrives. Scripts have to be in place before the load
 * they are meant for. With the default service-thread delivery even a zero delay needs an
 * advance(0) or run_until_idle() before the result may be read.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ad_probe.h"
#include "engine/ads/simulated_ad_service.h"

namespace engine {
namespace {

using testing::LoadProbe;

class ScriptedAds : public ::testing::Test {
protected:
    SimulatedAdService sim{SimulatedAdOptions::scripted()};
    // Has to follow sim, because members are initialised in declaration order and this one calls
    // it.
    const std::string rewarded_unit = sim.test_unit_id(AdFormat::Rewarded);
};

TEST(SimulatedAdUnits, TestUnitIdsAreDistinctPerFormat) {
    SimulatedAdService sim(SimulatedAdOptions::scripted());
    std::set<std::string> ids;
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::AppOpen, AdFormat::Rewarded}) {
        EXPECT_FALSE(sim.test_unit_id(f).empty());
        ids.insert(sim.test_unit_id(f));
    }
    // The set drops duplicates, so four entries mean that no two formats share an id.
    EXPECT_EQ(ids.size(), 4u);
}

TEST_F(ScriptedAds, InitializeIsIdempotentAndEveryCompletionFires) {
    sim.script_init(200);
    std::vector<std::pair<int, std::int64_t>> done;
    auto completion = [&](int which) {
        return [&, which](const AdInitStatus& status) {
            EXPECT_TRUE(status.ready);
            done.emplace_back(which, sim.now_ms());
        };
    };
    // The first call starts a 200 ms initialization at time 0. The second, at 50, joins it rather
    // than starting another, so both complete at 200 and not at 200 and 250.
    sim.initialize(completion(1));
    sim.advance(50);
    sim.initialize(completion(2));
    EXPECT_TRUE(done.empty());
    EXPECT_FALSE(sim.initialized());
    sim.advance(150);
    EXPECT_TRUE(sim.initialized());
    sim.initialize(completion(3));  // after it is up: answered without another delay
    // Moves no time, but lets the service thread run what is already due, so the third answer is
    // also stamped 200.
    sim.advance(0);
    EXPECT_EQ(done, (std::vector<std::pair<int, std::int64_t>>{{1, 200}, {2, 200}, {3, 200}}));
    // Counts calls, not initializations: the joined and the late call are included.
    EXPECT_EQ(sim.init_calls(), 3);
}

TEST_F(ScriptedAds, ScriptedInitFailureReportsNotReadyAndCanBeRetried) {
    sim.script_init(10, "no consent");
    std::vector<AdInitStatus> statuses;
    auto record = [&](const AdInitStatus& s) { statuses.push_back(s); };
    sim.initialize(record);
    sim.run_until_idle();
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_FALSE(statuses[0].ready);
    EXPECT_EQ(statuses[0].message, "no consent");
    EXPECT_FALSE(sim.initialized());

    // Scripting again without a message replaces the failure, so the same service can come up on
    // the second try.
    sim.script_init(10);
    sim.initialize(record);
    sim.run_until_idle();
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_TRUE(statuses[1].ready);
    EXPECT_TRUE(sim.initialized());
}

TEST_F(ScriptedAds, EachOutcomeKindCompletesAsScripted) {
    struct Case {
        const char* name;
        LoadOutcome outcome;
        int completions;  // after the latency
        bool ad;
        std::optional<int> error_code;
    };
    const std::vector<Case> cases = {
        {"success", LoadOutcome::success(120), 1, true, std::nullopt},
        {"error", LoadOutcome::failure(ad_error_code::no_fill, "No fill", 120), 1, false,
         ad_error_code::no_fill},
        {"empty", LoadOutcome::empty(120), 1, false, std::nullopt},
        {"hang", LoadOutcome::hang(), 0, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A service for each case, so that clocks, queues and counters start from zero instead of
        // carrying over.
        SimulatedAdService s(SimulatedAdOptions::scripted());
        s.script_loads(AdFormat::Rewarded, {c.outcome});
        LoadProbe probe;
        s.load_rewarded("unit", AdRequest{}, probe.rewarded());
        // One short of the 120 ms latency; the next single step reaches it exactly.
        s.advance(119);
        EXPECT_EQ(probe.completions(), 0) << "nothing before the latency";
        s.advance(1);
        // A long wait past the latency shows that the hanging load stays silent and that the
        // others do not complete a second time.
        s.advance(60'000);
        EXPECT_EQ(probe.completions(), c.completions);
        EXPECT_EQ(probe.rewarded_ad() != nullptr, c.ad);
        // The empty case has neither ad nor error, so callers cannot take a missing error as
        // success.
        EXPECT_EQ(probe.error().has_value(), c.error_code.has_value());
        if (c.error_code) {
            EXPECT_EQ(probe.error()->code, *c.error_code);
        }
        // Only the success leaves an ad behind, while the load itself is counted in all four
        // cases, even the one that hangs.
        EXPECT_EQ(s.live_ads(), c.ad ? 1 : 0);
        EXPECT_EQ(s.load_count(AdFormat::Rewarded), 1);
    }
}

TEST(AdErrorText, CarriesCodeAndMessage) {
    EXPECT_EQ((AdError{3, "No fill"}).to_text(), "Ad error 3: No fill");
}

TEST_F(ScriptedAds, UnitQueueComesBeforeFormatQueueThenTheDefault) {
    sim.script_loads(AdFormat::Interstitial, {LoadOutcome::failure(2, "format")});
    sim.script_loads("unit-a", {LoadOutcome::failure(1, "unit")});
    sim.set_default_load(LoadOutcome::failure(9, "default"));
    std::vector<std::string> seen;
    auto record = [&](std::shared_ptr<FullScreenAd>, std::optional<AdError> e) {
        seen.push_back(e ? e->message : "ad");
    };
    // The first load takes unit-a's one outcome. The second finds that queue empty and takes the
    // interstitial one. By the third both are used up, so unit-b gets the default.
    sim.load_interstitial("unit-a", {}, record);
    sim.load_interstitial("unit-a", {}, record);
    sim.load_interstitial("unit-b", {}, record);
    sim.load_app_open("unit-a", {}, record);  // other format: the default
    sim.run_until_idle();
    EXPECT_EQ(seen, (std::vector<std::string>{"unit", "format", "default", "default"}));
    // Counts by unit id cut across formats: two interstitial loads and one app open load make 3.
    EXPECT_EQ(sim.load_count("unit-a"), 3);
    EXPECT_EQ(sim.load_count(AdFormat::Interstitial), 3);
    EXPECT_EQ(sim.load_count(AdFormat::AppOpen), 1);
}

TEST_F(ScriptedAds, LoadBeforeInitialiseInitialisesImplicitlyOrFails) {
    LoadProbe implicit;
    sim.load_app_open("unit", {}, implicit.full_screen());
    sim.run_until_idle();
    EXPECT_NE(implicit.ad(), nullptr);
    // The load brought the service up by itself, with no initialize() call.
    EXPECT_TRUE(sim.initialized());

    SimulatedAdService strict(SimulatedAdOptions::scripted());
    strict.set_load_before_init(LoadBeforeInit::Error);
    strict.script_loads(AdFormat::AppOpen, {LoadOutcome::success(10)});
    LoadProbe refused;
    strict.load_app_open("unit", {}, refused.full_screen());
    strict.run_until_idle();
    // Asserted rather than expected, because the next line dereferences the error.
    ASSERT_TRUE(refused.error());
    EXPECT_EQ(refused.error()->code, ad_error_code::not_initialized);
    EXPECT_FALSE(strict.initialized());

    // The refused load did not use up the scripted outcome.
    strict.initialize(nullptr);
    // Lets the initialization finish first; in this strict mode a load started earlier would be
    // refused again.
    strict.run_until_idle();
    LoadProbe after;
    strict.load_app_open("unit", {}, after.full_screen());
    // 10 ms is the latency of the outcome scripted before the refusal, so the ad arriving now
    // shows it was still queued.
    strict.advance(10);
    EXPECT_NE(after.ad(), nullptr);
}

TEST_F(ScriptedAds, DuplicateCompletionHandsOverTheSameAdTwice) {
    // The second completion counts from the first: 10, then 10 + 30 = 40.
    sim.script_loads(rewarded_unit, {LoadOutcome::success(10).twice(30)});
    std::vector<std::shared_ptr<RewardedAd>> ads;
    sim.load_rewarded(rewarded_unit, {},
                      [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) { ads.push_back(ad); });
    sim.advance(10);
    ASSERT_EQ(ads.size(), 1u);
    sim.advance(30);
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0], ads[1]);
    // One entry for two completions: the repeat hands over the existing ad instead of creating
    // another.
    EXPECT_EQ(sim.ads().size(), 1u);
}

TEST_F(ScriptedAds, CallbacksArriveOnTheServiceThreadAndCallsAreTraced) {
    sim.initialize([](const AdInitStatus&) {});
    LoadProbe probe;
    sim.load_rewarded(rewarded_unit, {}, probe.rewarded());
    sim.run_until_idle();
    EXPECT_EQ(probe.thread(), sim.service_thread());
    ASSERT_NE(sim.service_thread(), std::this_thread::get_id());
    const auto callbacks = sim.callbacks();
    ASSERT_EQ(callbacks.size(), 2u);
    EXPECT_EQ(callbacks[0].name, "initialize");
    EXPECT_EQ(callbacks[1].name, "load");
    EXPECT_EQ(callbacks[1].unit, rewarded_unit);
    // The load was called at time 0, so its callback comes after exactly the load latency, with
    // nothing added for the initialization before it.
    EXPECT_EQ(callbacks[1].time_ms, sim.options().load_latency_ms);
    for (const auto& c : callbacks) EXPECT_EQ(c.thread, sim.service_thread());
    const auto calls = sim.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].name, "load");
    EXPECT_EQ(calls[1].format, AdFormat::Rewarded);
    // A call is traced with the thread that made it, a callback with the thread it ran on, so the
    // two differ here.
    EXPECT_EQ(calls[1].thread, std::this_thread::get_id());
}

TEST(SimulatedAdDelivery, InlineCompletesInsideTheCallAndManualWaitsForDeliver) {
    auto options = SimulatedAdOptions::scripted();
    options.delivery = AdDelivery::Inline;
    SimulatedAdService inline_sim(options);
    // Inline delivery completes within the call only when the delay is zero, hence no latency.
    inline_sim.set_default_load(LoadOutcome::success(0));
    LoadProbe now;
    inline_sim.load_interstitial("unit", {}, now.full_screen());
    EXPECT_EQ(now.completions(), 1) << "completed before load returned";
    EXPECT_EQ(now.thread(), std::this_thread::get_id());

    options.delivery = AdDelivery::Manual;
    SimulatedAdService manual(options);
    LoadProbe later;
    manual.load_interstitial("unit", {}, later.full_screen());
    manual.advance(options.load_latency_ms);
    // Advancing makes the completion due but does not run it; it stays pending until deliver().
    EXPECT_EQ(later.completions(), 0);
    EXPECT_EQ(manual.pending(), 1u);
    EXPECT_EQ(manual.deliver(), 1u);
    EXPECT_EQ(later.completions(), 1);
}

TEST(SimulatedAdDemo, EveryLoadSucceedsWhateverIsScripted) {
    auto options = SimulatedAdOptions::demo();
    // Replaces the clock with a virtual one, so that the latency can be stepped by advance()
    // instead of waited for.
    options.clock = AdClock::Virtual;
    SimulatedAdService demo(options);
    // Both this and the scripted failure would refuse the load in scripted mode; demo mode has to
    // override the two together, since initialize() is not called either.
    demo.set_load_before_init(LoadBeforeInit::Error);
    demo.script_loads(AdFormat::Rewarded, {LoadOutcome::failure(3, "No fill")});
    LoadProbe probe;
    demo.load_rewarded("unit", {}, probe.rewarded());
    demo.advance(options.load_latency_ms);
    EXPECT_NE(probe.rewarded_ad(), nullptr);
    EXPECT_FALSE(probe.error());
}

}  // namespace
}  // namespace engine
