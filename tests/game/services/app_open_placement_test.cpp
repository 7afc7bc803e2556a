/*
 * Takes the app-open ad through load, expiry, show and close, with a scripted ad service and a
 * clock under the test's control. The placement requests an ad on its first frame, the service
 * answers when it is run until idle, and one more frame follows before the result is read.
 * ShowOpenAd shows the held ad only while it is less than four hours old. A close leads to a new
 * load, while a failed load or a failed show does not.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/services/ads/pellix_open_ad.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A launch whose local clock the test sets; the placement loads at "10:00".
struct AppOpen : ::testing::Test {
    Runtime rt;
    SimulatedAdService& ads =
        install_ad_service(rt, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
    // Whole days after the clock's epoch plus ten hours, so the time of day is exactly 10:00. It
    // has to be declared before now, which is initialized from it.
    const std::chrono::system_clock::time_point ten =
        std::chrono::system_clock::time_point{} + 24h * 20000 + 10h;
    std::chrono::system_clock::time_point now = ten;
    Pellix_Open_Ad& placement = rt.create_object("AppOpen").add<Pellix_Open_Ad>();

    AppOpen() {
        // Reads now on each call, so assigning to that member moves the app's clock.
        rt.app().set_clock([this] { return now; });
    }
    // The service runs first and the frame second, so whatever the service has answered is handled
    // before the test goes on.
    void settle() {
        ads.run_until_idle();
        rt.step(kFrame);
    }
};

TEST_F(AppOpen, ShownWithinFourHoursOfItsLoadOnly) {
    struct Case {
        std::chrono::minutes asked_after;
        bool shown;
    };
    // The limit itself counts as expired: 239 minutes is still inside the four hours, 240 is not.
    for (const Case c : {Case{239min, true}, Case{240min, false}, Case{600min, false}}) {
        SCOPED_TRACE(c.asked_after.count());
        // Each case has its own runtime and service, so show and load counts start from zero. The
        // fixture's own placement is never stepped here.
        Runtime runtime;
        auto& sim =
            install_ad_service(runtime, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
        std::chrono::system_clock::time_point clock = ten;
        // Captured by reference, so that changing clock after the load moves the time without
        // loading again.
        runtime.app().set_clock([&clock] { return clock; });
        auto& ad = runtime.create_object("AppOpen").add<Pellix_Open_Ad>();
        runtime.step(kFrame);
        sim.run_until_idle();
        runtime.step(kFrame);
        ASSERT_TRUE(ad._appOpenAd);
        // The expiry is fixed when the ad loads: 10:00 plus four hours is 14:00.
        EXPECT_EQ(ad._expireTime, ten + 4h);
        clock = ten + c.asked_after;
        ad.ShowOpenAd();
        EXPECT_EQ(sim.show_count(), c.shown ? 1 : 0);
        if (!c.shown) {
            EXPECT_TRUE(ad._appOpenAd) << "an expired ad is neither shown nor replaced";
            EXPECT_EQ(sim.load_count(AdFormat::AppOpen), 1);
        }
    }
}

TEST_F(AppOpen, ACloseLogsThenLoadsAgainWithoutInitialisingTheService) {
    // The steps of a single show, in order. The log has to repeat them in the same order, with the
    // paid amount and currency in its line.
    ads.script_shows(AdFormat::AppOpen, {{AdStep::opened(), AdStep::paid(40, "EUR"), AdStep::impression(),
                                          AdStep::clicked(), AdStep::closed(100)}});
    rt.step(kFrame);
    settle();
    // The ad has loaded by now, so this placement requests it without initializing the service
    // itself.
    EXPECT_EQ(ads.init_calls(), 0);
    LogCapture log;
    placement.ShowOpenAd();
    settle();
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"App open ad full screen content opened.", "App open ad paid 40 EUR.",
                                        "App open ad recorded an impression.", "App open ad was clicked.",
                                        "App open ad full screen content closed."}));
    // One load from the launch and one from the close.
    EXPECT_EQ(ads.load_count(AdFormat::AppOpen), 2);
    settle();
    EXPECT_TRUE(placement._appOpenAd);
    // Only the replacement is left, so the ad that was shown must have been released.
    EXPECT_EQ(ads.live_ads(), 1);
}

TEST_F(AppOpen, AFailedShowKeepsTheSameAdForTheNextTry) {
    ads.script_shows(AdFormat::AppOpen, {{AdStep::failed_to_open(9, "not in foreground")}});
    rt.step(kFrame);
    settle();
    // Kept to prove below that the placement still holds this very ad and not a new one of the
    // same kind.
    const auto first = placement._appOpenAd;
    LogCapture log;
    placement.ShowOpenAd();
    settle();
    EXPECT_TRUE(log.contains(
        LogLevel::Error,
        "App open ad failed to open full screen content with error : Ad error 9: not in foreground"));
    EXPECT_EQ(ads.load_count(AdFormat::AppOpen), 1) << "not reloaded";
    EXPECT_EQ(placement._appOpenAd, first);
    placement.ShowOpenAd();
    // Counts attempts, including the failed one.
    EXPECT_EQ(ads.show_count(), 2) << "the same ad is tried again";
}

TEST_F(AppOpen, LoadFailuresAndEmptyAnswersAreLoggedAndNotRetried) {
    struct Case {
        LoadOutcome outcome;
        const char* line;
    };
    for (const Case& c :
         {Case{LoadOutcome::failure(2, "Network"),
               "App open ad failed to load an ad with error : Ad error 2: Network"},
          Case{LoadOutcome::empty(),
               "Unexpected error: App open ad load event fired with  null ad and null error."}}) {
        SCOPED_TRACE(c.line);
        Runtime runtime;
        auto& sim =
            install_ad_service(runtime, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
        sim.script_loads(AdFormat::AppOpen, {c.outcome});
        auto& ad = runtime.create_object("AppOpen").add<Pellix_Open_Ad>();
        // Has to start before the first step, because that step triggers the load whose error is
        // checked.
        LogCapture log;
        runtime.step(kFrame);
        sim.run_until_idle();
        // Gives a retry the chance to show up; the load count at the end must still be 1.
        runtime.run_frames(10);
        EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{c.line});
        EXPECT_FALSE(ad._appOpenAd);
        // With no ad held this is a no-op: it shows nothing and does not request a new load.
        ad.ShowOpenAd();
        EXPECT_EQ(sim.show_count(), 0);
        EXPECT_EQ(sim.load_count(AdFormat::AppOpen), 1);
    }
}

}  // namespace
