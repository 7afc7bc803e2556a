#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "game/core/singleton.h"
#include "game/services/ads/rewarded_ad_logic.h"

namespace engine {
class RewardedAd;
}

// The rewarded placement of the double reward: its reward doubles the level's coin reward and
// switches the loot boost on. Its event belongs to the placement, not to the class.
class Pellix_Double_Reward : public Singleton<Pellix_Double_Reward>, private RewardedAdLogic {
public:
    // Raised on the game thread only, in subscription order; it goes with the placement.
    engine::Signal<> OnRewarded;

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

    // Shows the held ad; without one that can be shown the player is told no ad is ready.
    void ShowRewardedAd();
    // Drops the held ad and loads a new one; the placement calls it itself.
    void LoadRewardedAd();

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

private:
    engine::Component& placement() override { return *this; }
    std::shared_ptr<engine::RewardedAd>& held_ad() override { return _rewardedAd; }
    const std::string& unit_id() const override { return _adUnitId; }
    void raise_rewarded() override;
};
