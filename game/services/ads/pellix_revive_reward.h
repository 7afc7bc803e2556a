#pragma once

#include <memory>
#include <string>

#include "game/core/singleton.h"
#include "game/services/ads/rewarded_placement.h"

namespace engine {
class RewardedAd;
}

// The rewarded placement that revives the player or a fallen ally.
class Pellix_Revive_Reward : public RewardedPlacement<Pellix_Revive_Reward, Singleton<Pellix_Revive_Reward>> {
public:
    // OnRewarded() (class-level), ShowRewardedAd() and LoadRewardedAd() come from RewardedPlacement.
    bool enable_debugg = false;
    bool use_test_ad = false;
    // The unit actually used, chosen when the placement is created.
    std::string _adUnitId;
    // A second production unit that nothing reads.
    std::string ios_id;
    std::string android_id = "arena-rewarded-revive";
    // The one ad this placement holds.
    std::shared_ptr<engine::RewardedAd> _rewardedAd;

    Pellix_Revive_Reward();

private:
    friend RewardedPlacement;
    const std::string& production_unit() const { return android_id; }
};
