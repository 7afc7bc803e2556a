#pragma once

#include <memory>
#include <string>

#include "game/core/singleton.h"
#include "game/services/ads/rewarded_placement.h"

namespace engine {
class RewardedAd;
}

// The rewarded placement that re-rolls the offered skill cards.
class Pellix_Refresh_Skill_Reward
    : public RewardedPlacement<Pellix_Refresh_Skill_Reward, Singleton<Pellix_Refresh_Skill_Reward>> {
public:
    // OnRewarded() (class-level), ShowRewardedAd() and LoadRewardedAd() come from RewardedPlacement.
    bool enable_debugg = false;
    bool use_test_ad = false;
    // The unit actually used, chosen when the placement is created.
    std::string _adUnitId;
    // A second production unit that nothing reads.
    std::string ios_id;
    std::string android_id = "arena-rewarded-refresh-skill";
    // The one ad this placement holds.
    std::shared_ptr<engine::RewardedAd> _rewardedAd;

    Pellix_Refresh_Skill_Reward();

private:
    friend RewardedPlacement;
    // This placement answers no debug key.
    void debug_keys(engine::InputState&) {}
    const std::string& production_unit() const { return android_id; }
};
