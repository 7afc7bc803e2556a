#pragma once

#include <memory>
#include <string>

#include "game/core/singleton.h"
#include "game/services/ads/rewarded_placement.h"

namespace engine {
class RewardedAd;
}

// The rewarded placement that pays for an ammunition refill. It never knows the grant: the
// out-of-ammunition window listens to OnRewarded and refills the gun itself.
class Pellix_Outofbullet_Reward
    : public RewardedPlacement<Pellix_Outofbullet_Reward, Singleton<Pellix_Outofbullet_Reward>> {
public:
    // OnRewarded() (class-level), ShowRewardedAd() and LoadRewardedAd() come from RewardedPlacement.
    bool enable_debugg = false;
    bool use_test_ad = false;
    // The unit actually used, chosen when the placement is created.
    std::string _adUnitId;
    // A second production unit that nothing reads.
    std::string ios_id;
    std::string android_id = "arena-rewarded-out-of-bullet";
    // The one ad this placement holds.
    std::shared_ptr<engine::RewardedAd> _rewardedAd;

    Pellix_Outofbullet_Reward();

private:
    friend RewardedPlacement;
    const std::string& production_unit() const { return android_id; }
};
