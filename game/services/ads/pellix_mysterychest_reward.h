#pragma once

#include <memory>
#include <string>

#include "game/core/singleton.h"
#include "game/services/ads/rewarded_placement.h"

namespace engine {
class RewardedAd;
}

// The rewarded placement that opens the mystery chest.
class Pellix_MysteryChest_Reward
    : public RewardedPlacement<Pellix_MysteryChest_Reward, Singleton<Pellix_MysteryChest_Reward>> {
public:
    // OnRewarded() (class-level), ShowRewardedAd() and LoadRewardedAd() come from RewardedPlacement.
    bool enable_debugg = false;
    bool use_test_ad = false;
    // The production unit, replaced by the test unit when the placement is created with
    // use_test_ad.
    std::string _adUnitId = "arena-rewarded-mystery-chest";
    // The one ad this placement holds.
    std::shared_ptr<engine::RewardedAd> _rewardedAd;

    Pellix_MysteryChest_Reward();

    // Logs the request, then shows the held ad or tells the player no ad is ready.
    void ShowRewardedAd();

private:
    friend RewardedPlacement;
    const std::string& production_unit() const { return _adUnitId; }
};
