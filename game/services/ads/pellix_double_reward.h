#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "game/core/singleton.h"
#include "game/services/ads/rewarded_placement.h"

namespace engine {
class RewardedAd;
}

// The rewarded placement of the double reward: its reward doubles the level's coin reward and
// switches the loot boost on. Its event belongs to the placement, not to the class.
class Pellix_Double_Reward : public RewardedPlacement<Pellix_Double_Reward, Singleton<Pellix_Double_Reward>,
                                                      RewardedEventScope::PerPlacement> {
public:
    // Raised on the game thread only, in subscription order; it goes with the placement.
    engine::Signal<> OnRewarded;
    // ShowRewardedAd() and LoadRewardedAd() come from RewardedPlacement.

    bool enable_debugg = false;
    bool use_test_ad = false;
    // The unit actually used, chosen when the placement is created.
    std::string _adUnitId;
    // A second production unit that nothing reads.
    std::string ios_id;
    std::string android_id = "arena-rewarded-double-reward";
    // The one ad this placement holds.
    std::shared_ptr<engine::RewardedAd> _rewardedAd;

    Pellix_Double_Reward();

private:
    friend RewardedPlacement;
    // R logs how many listen to OnRewarded instead of showing an ad.
    void debug_keys(engine::InputState& input);
    const std::string& production_unit() const { return android_id; }
};
