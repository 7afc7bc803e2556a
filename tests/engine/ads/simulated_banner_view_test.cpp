/*
 * Covers banner views, which differ from full-screen ads in that one object can be loaded again
 * and its event script plays after a successful load, without a show() call. Each test creates a
 * view, attaches a log, queues outcomes, loads and steps the virtual clock. Visibility is checked
 * beside the events, since it depends on load, hide and destroy together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_probe.h"
#include "engine/ads/simulated_ad_service.h"

namespace engine {
namespace {

using testing::AdEventLog;
using Events = std::vector<std::string>;

class Banners : public ::testing::Test {
protected:
    SimulatedAdService sim{SimulatedAdOptions::scripted()};
    AdEventLog log{sim};
    std::string unit = sim.test_unit_id(AdFormat::Banner);
};

TEST_F(Banners, LoadShowsTheBannerAndPlaysItsScript) {
    auto banner = sim.create_banner(unit, BannerSize::Standard, BannerPosition::Top);
    log.attach(*banner);
    EXPECT_EQ(banner->position(), BannerPosition::Top);
    EXPECT_EQ(banner->size(), BannerSize::Standard);
    EXPECT_FALSE(banner->visible()) << "nothing to show before a load";
    sim.script_loads(AdFormat::Banner, {LoadOutcome::success(40)});
    // Steps count from the load finishing at 40: the click comes at 70, opened follows with no
    // delay, and the close comes at 80.
    sim.script_shows(unit,
                     {{AdStep::impression(), AdStep::clicked(30), AdStep::opened(), AdStep::closed(10)}});
    banner->load(AdRequest{});
    sim.advance(39);
    EXPECT_FALSE(banner->visible());
    sim.run_until_idle();
    EXPECT_TRUE(banner->visible());
    EXPECT_EQ(log.events(), (Events{"loaded@40", "impression@40", "clicked@70", "opened@70", "closed@80"}));

    banner->hide();
    EXPECT_FALSE(banner->visible());
    banner->show();
    EXPECT_TRUE(banner->visible());
    // Hiding and showing again reuse the loaded banner, so the counts stay at 1.
    EXPECT_EQ(sim.load_count(AdFormat::Banner), 1);
    EXPECT_EQ(sim.load_count(unit), 1);
}

TEST_F(Banners, FailedLoadReportsTheErrorAndLeavesItHidden) {
    auto banner = sim.create_banner(unit, BannerSize::Standard, BannerPosition::Bottom);
    log.attach(*banner);
    // The second load starts at 25, where the failure left the clock, and takes 5, so it reports
    // at 30.
    sim.script_loads(unit,
                     {LoadOutcome::failure(ad_error_code::network, "offline", 25), LoadOutcome::success(5)});
    banner->load({});
    sim.run_until_idle();
    EXPECT_FALSE(banner->visible());
    banner->load({});
    sim.run_until_idle();
    EXPECT_TRUE(banner->visible());
    EXPECT_EQ(log.events(), (Events{"load failed 2@25", "loaded@30", "impression@30", "paid 1250 USD@30"}));
    ASSERT_EQ(sim.banners().size(), 1u);
    // The failed attempt counts as a load as well.
    EXPECT_EQ(sim.banners()[0].loads, 2);
}

TEST_F(Banners, DestroyedBannerIsSilentAndNoLongerLive) {
    auto kept = sim.create_banner(unit, BannerSize::Standard, BannerPosition::Top);
    auto banner = sim.create_banner(unit, BannerSize::Standard, BannerPosition::Top);
    log.attach(*banner);
    EXPECT_EQ(sim.live_banners(), 2);
    // Would complete at 10 and again at 20. Destroying the view silences both, though the clock
    // still runs to 20, which explains the time of the injected event below.
    sim.script_loads(unit, {LoadOutcome::success(10).twice(10)});
    banner->load({});
    banner->destroy();
    sim.run_until_idle();
    EXPECT_TRUE(log.events().empty());
    EXPECT_FALSE(banner->visible());
    // The untouched view shows that destroying one leaves the other counted.
    EXPECT_EQ(sim.live_banners(), 1);
    EXPECT_EQ(sim.live_ads(), 0);

    sim.inject(*sim.id_of(*banner), AdStep::loaded());
    sim.run_until_idle();
    EXPECT_EQ(log.events(), (Events{"loaded@20"})) << "an injected late event arrives regardless";
    EXPECT_FALSE(banner->visible());
}

}  // namespace
}  // namespace engine
