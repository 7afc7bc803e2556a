/*
 * Tests how ad results travel from the simulated service's thread to the game thread, and what
 * happens when one end disappears. The first two tests pair a scripted service with a Dispatcher:
 * run_until_idle() lets the service finish and leaves wrapped callbacks queued, then drain() deals
 * with them on the test's own thread. The last two leave the dispatcher out, so callbacks run
 * straight from the service and their shared state is atomic or behind a mutex. One of them
 * destroys the service with work pending, the other plays a rewarded ad from load to reward.
 */
#include "engine/ads/ad_handoff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "ad_probe.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/core/dispatcher.h"
#include "engine/core/ref.h"

namespace engine {
namespace {

using testing::AdEventLog;
using testing::LoadProbe;

// Stands for a placement component: it lives on the game thread and may be destroyed while a
// load is still on its way.
struct Placement : Tracked {
    std::shared_ptr<RewardedAd> ad;
    std::optional<AdError> error;
    std::thread::id handled_on;
    int handled = 0;
};

TEST(AdHandoff, ResultsReachTheGameThreadOnlyThroughTheDispatcher) {
    Dispatcher dispatcher;  // this test's thread is the game thread
    SimulatedAdService sim(SimulatedAdOptions::scripted());
    auto placement = std::make_unique<Placement>();
    std::thread::id completion_thread;

    // Two layers: the outer lambda runs on the service thread, notes that thread and calls
    // forward, which only queues the inner handler. The inner one holds a raw Placement pointer,
    // so it relies on the OwnerToken to keep it from running once the placement is destroyed.
    sim.load_rewarded(
        sim.test_unit_id(AdFormat::Rewarded), {},
        [&, forward = handed_to_game(
                dispatcher, OwnerToken(*placement),
                [p = placement.get()](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                    p->ad = std::move(ad);
                    p->error = std::move(error);
                    p->handled_on = std::this_thread::get_id();
                    ++p->handled;
                })](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
            completion_thread = std::this_thread::get_id();
            forward(std::move(ad), std::move(error));
        });
    sim.run_until_idle();
    EXPECT_EQ(completion_thread, sim.service_thread());
    EXPECT_NE(completion_thread, dispatcher.game_thread());
    EXPECT_EQ(placement->handled, 0) << "nothing reaches the placement before the drain";
    EXPECT_EQ(dispatcher.pending(), 1u);

    EXPECT_EQ(dispatcher.drain(), 1u);
    EXPECT_EQ(placement->handled, 1);
    EXPECT_EQ(placement->handled_on, dispatcher.game_thread());
    ASSERT_NE(placement->ad, nullptr);
    EXPECT_FALSE(placement->error);
}

TEST(AdHandoff, EventsForADestroyedOwnerAreDropped) {
    Dispatcher dispatcher;
    SimulatedAdService sim(SimulatedAdOptions::scripted());
    LoadProbe probe;
    sim.load_rewarded("unit", {}, probe.rewarded());
    sim.run_until_idle();
    ASSERT_NE(probe.rewarded_ad(), nullptr);

    auto placement = std::make_unique<Placement>();
    int closed = 0;
    // Neither handler touches the placement, so only the token ties them to it. Both raise the
    // same counter, so one leaked event of either kind is enough to fail the test.
    probe.rewarded_ad()->on_closed(handed_to_game(dispatcher, OwnerToken(*placement), [&] { ++closed; }));
    probe.rewarded_ad()->on_paid(
        handed_to_game(dispatcher, OwnerToken(*placement), [&](const AdValue&) { ++closed; }));
    probe.rewarded_ad()->show();
    sim.run_until_idle();
    // Both events are queued while the owner still lives, so the drop has to happen inside
    // drain(), which then reports 0 handlers run out of 2 pending.
    EXPECT_EQ(dispatcher.pending(), 2u);
    placement.reset();
    EXPECT_EQ(dispatcher.drain(), 0u);
    EXPECT_EQ(closed, 0);
}

TEST(SimulatedAdShutdown, NoCallbackAfterTheServiceIsDestroyed) {
    std::shared_ptr<FullScreenAd> survivor;
    // Declared outside the block, like survivor, so that a late callback would still have a valid
    // counter to raise after the service is gone.
    std::atomic<int> callbacks{0};
    {
        auto options = SimulatedAdOptions::scripted();
        options.clock = AdClock::Real;
        // Lets the first load finish at once on the real clock; the minute-long delays are set
        // only after the ad is in hand.
        options.load_latency_ms = 0;
        SimulatedAdService sim(options);
        LoadProbe probe;
        sim.load_interstitial("unit", {}, probe.full_screen());
        sim.run_until_idle();
        survivor = probe.ad();
        ASSERT_NE(survivor, nullptr);

        // Work a minute away, still pending when the service goes.
        survivor->on_opened([&] { ++callbacks; });
        sim.set_default_show_script({AdStep::opened(60'000)});
        survivor->show();
        sim.set_default_load(LoadOutcome::success(60'000));
        sim.load_interstitial("unit", {},
                              [&](std::shared_ptr<FullScreenAd>, std::optional<AdError>) { ++callbacks; });
        // The two are the opened step of the shown ad and the second load. Neither can come due on
        // the real clock before the block ends and destroys the service.
        EXPECT_EQ(sim.pending(), 2u);
    }
    // The ad outlives its service: calls are harmless and nothing fires.
    EXPECT_FALSE(survivor->can_show());
    survivor->show();
    survivor->destroy();
    // Gives a stray callback time to land; reading the counter at once could miss it.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(callbacks.load(), 0);
}

TEST(SimulatedAdDemo, RealClockRunLoadsShowsAndRewards) {
    auto options = SimulatedAdOptions::demo();
    // Short delays keep this real-time test quick; the load and watch times are used again in the
    // last check.
    options.init_delay_ms = 2;
    options.load_latency_ms = 5;
    options.watch_ms = 10;
    SimulatedAdService demo(options);
    std::atomic<bool> ready{false};
    demo.initialize([&](const AdInitStatus& s) { ready = s.ready; });
    LoadProbe probe;
    demo.load_rewarded(demo.test_unit_id(AdFormat::Rewarded), {}, probe.rewarded());
    // One wait covers both the initialization and the load, which were started back to back.
    demo.run_until_idle();
    EXPECT_TRUE(ready);
    ASSERT_NE(probe.rewarded_ad(), nullptr);
    EXPECT_EQ(probe.thread(), demo.service_thread());

    std::mutex m;
    std::vector<Reward> rewards;
    bool closed = false;
    probe.rewarded_ad()->on_closed([&] {
        std::lock_guard lock(m);
        closed = true;
    });
    probe.rewarded_ad()->show([&](const Reward& r) {
        std::lock_guard lock(m);
        rewards.push_back(r);
    });
    demo.run_until_idle();
    // Taken only once the service is idle: holding it during run_until_idle() would block the
    // callbacks that need the same mutex, and the wait would not end.
    std::lock_guard lock(m);
    EXPECT_TRUE(closed);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_GT(rewards[0].amount, 0.0);
    // A lower bound, 5 + 10 = 15 ms, because real time may run over but the load and the watching
    // must both have elapsed.
    EXPECT_GE(demo.now_ms(), options.load_latency_ms + options.watch_ms);
}

}  // namespace
}  // namespace engine
