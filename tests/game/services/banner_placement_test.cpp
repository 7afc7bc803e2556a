/*
 * Checks what the ad placements ask of a scripted service. The banner is requested on the first
 * frame, becomes visible once the service has answered, and is requested only once whether that
 * load succeeds or fails. The last test compares how the banner, interstitial and app-open
 * placements choose between a test unit and a production unit, a choice made as they wake and
 * before their first load.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/core/runtime.h"
#include "game/services/ads/pellix_banner.h"
#include "game/services/ads/pellix_interstitial_ads.h"
#include "game/services/ads/pellix_open_ad.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(BannerPlacement, OneStandardTopBannerLoadsOnceAndStays) {
    Runtime rt;
    auto& ads = install_ad_service(rt, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
    auto& banner = rt.create_object("Banner").add<Pellix_Banner>();
    rt.step(kFrame);
    EXPECT_EQ(ads.init_calls(), 1);
    ASSERT_TRUE(banner._bannerView);
    EXPECT_EQ(banner._bannerView->unit_id(), "arena-banner");
    EXPECT_EQ(banner._bannerView->position(), BannerPosition::Top);
    EXPECT_EQ(banner._bannerView->size(), BannerSize::Standard);
    ads.run_until_idle();
    // Many more frames, then the service again, so that a repeated request or a second banner
    // would show in the counts below.
    rt.run_frames(120);
    ads.run_until_idle();
    EXPECT_TRUE(banner._bannerView->visible());
    EXPECT_EQ(ads.load_count(AdFormat::Banner), 1);
    EXPECT_EQ(ads.live_banners(), 1);
}

TEST(BannerPlacement, AFailedLoadLeavesNoBannerAndIsNotRetried) {
    Runtime rt;
    auto& ads = install_ad_service(rt, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
    ads.script_loads(AdFormat::Banner, {LoadOutcome::failure(3, "No fill")});
    auto& banner = rt.create_object("Banner").add<Pellix_Banner>();
    rt.step(kFrame);
    ads.run_until_idle();
    rt.run_frames(120);
    ads.run_until_idle();
    // The view object still exists after the failure and is only not visible, so it can be used
    // here without a null check.
    EXPECT_FALSE(banner._bannerView->visible());
    EXPECT_EQ(ads.load_count(AdFormat::Banner), 1);
}

TEST(PlacementUnits, EachPlacementTakesItsOwnFormatsTestUnitOrItsProductionUnit) {
    for (const bool test : {false, true}) {
        SCOPED_TRACE(test);
        Runtime rt;
        auto& ads =
            install_ad_service(rt, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
        // The batch holds back waking until end_batch, so the flags and ids set in between are in
        // place when each placement picks its unit. Without it the choice would be made from the
        // defaults.
        rt.begin_batch();
        auto& banner = rt.create_object("Banner").add<Pellix_Banner>();
        auto& interstitial = rt.create_object("Interstitial").add<Pellix_Interstitial_Ads>();
        auto& open = rt.create_object("AppOpen").add<Pellix_Open_Ad>();
        banner.use_test_ad = interstitial.use_test_ad = open.use_test_ad = test;
        banner.android_id = "banner-prod";
        interstitial.android_id = "interstitial-prod";
        rt.end_batch();
        EXPECT_EQ(banner._adUnitId, test ? ads.test_unit_id(AdFormat::Banner) : "banner-prod");
        EXPECT_EQ(interstitial._adUnitId,
                  test ? ads.test_unit_id(AdFormat::Interstitial) : "interstitial-prod");
        // No android_id is set for this placement above, so the production case checks its
        // built-in default.
        EXPECT_EQ(open._adUnitId, test ? ads.test_unit_id(AdFormat::AppOpen) : "arena-app-open");
        rt.step(kFrame);
        ads.run_until_idle();
        // Loads are counted per unit id. If two placements shared a unit, its count would be 2, so
        // three counts of 1 also show that the ids differ.
        EXPECT_EQ(ads.load_count(banner._adUnitId), 1);
        EXPECT_EQ(ads.load_count(interstitial._adUnitId), 1);
        EXPECT_EQ(ads.load_count(open._adUnitId), 1);
    }
}

}  // namespace
