#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "game/core/singleton.h"

namespace engine {
class RewardedAd;
}

// The rewarded placement that pays for an ammunition refill. It never knows the grant: the
// out-of-ammunition window listens to OnRewarded and refills the gun itself.
class Pellix_Outofbullet_Reward : public Singleton<Pellix_Outofbullet_Reward> {
public:
    // The class-level reward event, shared by every instance and kept across scene loads;
    // raised on the game thread only.
    static engine::Signal<>& OnRewarded();

    bool enable_debugg = false;
    bool use_test_ad = false;
    std::string _adUnitId;
    std::string ios_id;
    std::string android_id;
    std::shared_ptr<engine::RewardedAd> _rewardedAd;

    // Shows the held ad; without one that can be shown the player is told no ad is ready.
    void ShowRewardedAd();

private:
    void raise_rewarded();
};
