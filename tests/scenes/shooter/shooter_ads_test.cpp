// The level scenes' rewarded placements on the runner's ad network, which moves with the frames.

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "game/services/ads/pellix_double_reward.h"
#include "game/services/ads/pellix_outofbullet_reward.h"
#include "game/services/ads/pellix_refresh_skill_reward.h"
#include "game/services/ads/pellix_revive_reward.h"
#include "scenes/catalog.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void step_for(engine::Runtime& rt, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) rt.step(kFrame);
}

TEST(ShooterAds, LevelPlacementsHoldAnAdOnceEnoughFramesHavePassed) {
    engine::Runtime rt;
    scenes::register_game(rt, "Prendak_3D_Shooting_Gun", false);
    ASSERT_TRUE(rt.scenes().load("Level_1"));

    // The network answers after its start-up and load latencies of frame time, never sooner,
    // however long the machine took over those frames.
    step_for(rt, 0.2);
    ASSERT_NE(rt.find_first<Pellix_Revive_Reward>(), nullptr);
    EXPECT_EQ(rt.find_first<Pellix_Revive_Reward>()->_rewardedAd, nullptr);

    step_for(rt, 1.0);
    EXPECT_NE(rt.find_first<Pellix_Revive_Reward>()->_rewardedAd, nullptr);
    EXPECT_NE(rt.find_first<Pellix_Double_Reward>()->_rewardedAd, nullptr);
    EXPECT_NE(rt.find_first<Pellix_Outofbullet_Reward>()->_rewardedAd, nullptr);
    EXPECT_NE(rt.find_first<Pellix_Refresh_Skill_Reward>()->_rewardedAd, nullptr);
}

TEST(ShooterAds, AWatchedRevivalAdPaysAfterItsWatchTimeOfFrames) {
    engine::Runtime rt;
    scenes::register_game(rt, "Prendak_3D_Shooting_Gun", false);
    ASSERT_TRUE(rt.scenes().load("Level_1"));
    step_for(rt, 1.0);

    int paid = 0;
    auto connection = Pellix_Revive_Reward::OnRewarded().connect([&] { ++paid; });
    rt.find_first<Pellix_Revive_Reward>()->ShowRewardedAd();
    step_for(rt, 1.0);
    EXPECT_EQ(paid, 0);
    step_for(rt, 1.0);
    EXPECT_EQ(paid, 1);
    // A fresh ad is loaded after the close, ready for the next offer.
    step_for(rt, 1.0);
    EXPECT_NE(rt.find_first<Pellix_Revive_Reward>()->_rewardedAd, nullptr);
}

}  // namespace
