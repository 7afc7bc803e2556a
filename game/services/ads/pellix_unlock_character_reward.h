#pragma once

#include <memory>
#include <string>

#include "engine/core/script.h"
#include "game/services/ads/rewarded_placement.h"

namespace engine {
class RewardedAd;
}

// The rewarded placement that counts ad views toward a hero unlock. Reached only through the
// hero selection's reference; with no ad ready it stays silent.
class Pellix_Unlock_Character_Reward
    : public RewardedPlacement<Pellix_Unlock_Character_Reward, engine::Script> {
public:
    // OnRewarded() (class-level), ShowRewardedAd() and LoadRewardedAd() come from RewardedPlacement.
    bool enable_debugg = false;
    bool use_test_ad = false;
    // The production unit, replaced by the test unit when the placement is created with
    // use_test_ad.
    std::string _adUnitId = "arena-rewarded-unlock-character";
    // The one ad this placement holds.
    std::shared_ptr<engine::RewardedAd> _rewardedAd;

    Pellix_Unlock_Character_Reward();

private:
    friend RewardedPlacement;
    // R shows the held ad, T raises three rewards.
    void debug_keys(engine::InputState& input);
    const std::string& production_unit() const { return _adUnitId; }
};
