#pragma once

#include <memory>
#include <string>

#include "engine/core/script.h"
#include "engine/core/signal.h"
#include "game/services/ads/rewarded_ad_logic.h"

namespace engine {
class RewardedAd;
}

// The rewarded placement that counts ad views toward a hero unlock. Reached only through the
// hero selection's reference; with no ad ready it stays silent.
class Pellix_Unlock_Character_Reward : public engine::Script, private RewardedAdLogic {
public:
    // The class-level reward event, shared by every instance and kept across scene loads;
    // raised on the game thread only, in subscription order.
    static engine::Signal<>& OnRewarded();

    bool enable_debugg = false;
    bool use_test_ad = false;
    // The production unit, replaced by the test unit when the placement is created with
    // use_test_ad.
    std::string _adUnitId = "arena-rewarded-unlock-character";
    // The one ad this placement holds.
    std::shared_ptr<engine::RewardedAd> _rewardedAd;

    Pellix_Unlock_Character_Reward();

    // Shows the held ad; without one that can be shown nothing happens.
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
