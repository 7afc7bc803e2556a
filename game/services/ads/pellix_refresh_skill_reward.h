#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "game/core/singleton.h"
#include "game/services/ads/rewarded_ad_logic.h"

namespace engine {
class RewardedAd;
}

// The rewarded placement that re-rolls the offered skill cards.
class Pellix_Refresh_Skill_Reward : public Singleton<Pellix_Refresh_Skill_Reward>, private RewardedAdLogic {
public:
    // The class-level reward event, shared by every instance and kept across scene loads;
    // raised on the game thread only, in subscription order.
    static engine::Signal<>& OnRewarded();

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

    // Shows the held ad; without one that can be shown the player is told no ad is ready.
    void ShowRewardedAd();
    // Drops the held ad and loads a new one; the placement calls it itself.
    void LoadRewardedAd();

    void awake() override;
    void start() override;
    void on_destroy() override;

private:
    engine::Component& placement() override { return *this; }
    std::shared_ptr<engine::RewardedAd>& held_ad() override { return _rewardedAd; }
    const std::string& unit_id() const override { return _adUnitId; }
    void raise_rewarded() override;
};
