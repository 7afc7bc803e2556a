/*
 * Drives the interstitial ad component through loading, showing, closing, failing and being
 * destroyed, against a simulated ad service whose outcomes are scripted. The fixture installs the
 * service first, build() then creates the component, and settle() lets the service finish its work
 * before one frame passes. Results are read from the captured log, from the component's ad handle
 * and from the service's load, show and live-ad counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "game/services/ads/pellix_interstitial_ads.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Interstitial : ::testing::Test {
    Runtime rt;
    // Ownership goes to the runtime through the unique_ptr and the fixture keeps a reference. rt
    // has to be declared above this member, because members are initialised in declaration order.
    SimulatedAdService& ads =
        install_ad_service(rt, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
    Pellix_Interstitial_Ads* placement = nullptr;

    // The switch is set inside the batch, so it is in place before the component's creation step
    // runs.
    void build(bool debug_key = false) {
        rt.begin_batch();
        placement = &rt.create_object("Interstitial").add<Pellix_Interstitial_Ads>();
        placement->enable_debugg = debug_key;
        rt.end_batch();
        rt.step(kFrame);
    }
    void settle() {
        ads.run_until_idle();
        rt.step(kFrame);
    }
};

TEST_F(Interstitial, AShownAdLogsItsEventsInOrderAndACloseLoadsTheNext) {
    // The close is scripted 500 after the opening, so advance(500) below is just enough to bring
    // it in.
    ads.script_shows(AdFormat::Interstitial,
                     {{AdStep::opened(), AdStep::impression(), AdStep::paid(2500, "USD"), AdStep::clicked(),
                       AdStep::closed(500)}});
    build();
    // Capture starts after build(), so the single line expected below is the one for the finished
    // load.
    LogCapture log;
    settle();
    ASSERT_TRUE(placement->_interstitialAd);
    ASSERT_EQ(log.texts().size(), 1u);
    // rfind with position 0 is a starts-with test; the response text after the prefix is left
    // open.
    EXPECT_EQ(log.texts()[0].rfind("Interstitial ad loaded with response : ", 0), 0u) << log.texts()[0];
    EXPECT_EQ(ads.init_calls(), 1);

    log.clear();
    // The second load takes 1000, longer than the 500 to the close. After advance(500) it is
    // therefore counted but unanswered, which gives the test a moment with no ad to show.
    ads.script_loads(AdFormat::Interstitial, {LoadOutcome::success(1000)});
    placement->ShowInterstitialAd();
    ads.advance(500);
    rt.step(kFrame);
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"Interstitial ad full screen content opened.",
                                        "Interstitial ad recorded an impression.",
                                        "Interstitial ad paid 2500 USD.", "Interstitial ad was clicked.",
                                        "Interstitial ad full screen content closed."}));
    EXPECT_FALSE(placement->_interstitialAd) << "closed; the next one is on its way";
    EXPECT_EQ(ads.load_count(AdFormat::Interstitial), 2);

    log.clear();
    // A show request without an ad ends in a log line and does not reach the service, so the show
    // count stays at 1.
    placement->ShowInterstitialAd();
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Interstitial ad is not ready yet."});
    EXPECT_EQ(ads.show_count(), 1);
    settle();
    EXPECT_TRUE(placement->_interstitialAd);
    EXPECT_EQ(ads.live_ads(), 1) << "the shown ad was released";
}

TEST_F(Interstitial, AFailedLoadStaysEmptyAndAFailedShowReloads) {
    ads.script_loads(AdFormat::Interstitial, {LoadOutcome::failure(3, "No fill")});
    LogCapture log;
    build();
    settle();
    // The extra frames and the second idle run give a retry the chance to happen; the load count
    // of 1 then proves there was none.
    rt.run_frames(30);
    ads.run_until_idle();
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "interstitial ad failed to load an ad with error : Ad error 3: No fill"));
    EXPECT_FALSE(placement->_interstitialAd);
    EXPECT_EQ(ads.load_count(AdFormat::Interstitial), 1) << "not retried";

    placement->LoadInterstitialAd();
    settle();
    ASSERT_TRUE(placement->_interstitialAd);
    ads.script_shows(AdFormat::Interstitial, {{AdStep::failed_to_open(7, "busy")}});
    log.clear();
    placement->ShowInterstitialAd();
    settle();
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{
                  "Interstitial ad failed to open full screen content with error : Ad error 7: busy"});
    // One load failed, one was asked for by hand and one followed the failed show, which makes
    // three.
    EXPECT_EQ(ads.load_count(AdFormat::Interstitial), 3);
    settle();
    EXPECT_TRUE(placement->_interstitialAd);
    EXPECT_EQ(ads.live_ads(), 1);
}

TEST_F(Interstitial, KeyYShowsOnlyWithTheDebugSwitch) {
    // Each round has a runtime and service of its own, so the show count starts from zero both
    // times.
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        Runtime runtime;
        auto& sim =
            install_ad_service(runtime, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
        runtime.begin_batch();
        runtime.create_object("Interstitial").add<Pellix_Interstitial_Ads>().enable_debugg = debug;
        runtime.end_batch();
        runtime.step(kFrame);
        sim.run_until_idle();
        runtime.step(kFrame);
        // The ad is already loaded here, so a count of 0 comes from the switch and not from a
        // missing ad.
        InputState::of(runtime).feed().tap(Key::Y);
        runtime.run_frames(3);
        EXPECT_EQ(sim.show_count(), debug ? 1 : 0);
    }
}

TEST_F(Interstitial, ADestroyedPlacementIgnoresALateAnswer) {
    build();
    settle();
    ads.script_loads(AdFormat::Interstitial, {LoadOutcome::success(1000)});
    placement->LoadInterstitialAd();
    rt.destroy(placement->object());
    rt.step(kFrame);
    // The load is still pending when the object is destroyed, and capture opens after that, so any
    // line caught here could come from the late answer.
    LogCapture log;
    ads.run_until_idle();
    rt.step(kFrame);
    EXPECT_TRUE(log.empty()) << "the answer for a placement that is gone is dropped";
}

}  // namespace
