#include "game/services/ads/pellix_outofbullet_reward.h"

#include "engine/ads/ad_handoff.h"
#include "engine/ads/full_screen_ad.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace {
struct RewardEvent {
    engine::Signal<> signal;
};
}  // namespace

engine::Signal<>& Pellix_Outofbullet_Reward::OnRewarded() {
    return engine::Runtime::current().class_state<RewardEvent>().signal;
}

void Pellix_Outofbullet_Reward::ShowRewardedAd() {
    if (!_rewardedAd || !_rewardedAd->can_show()) {
        engine::log::warning("Ad load failed");
        return;
    }
    // The reward arrives on the ad service's thread; the handlers run on the game thread.
    _rewardedAd->show(engine::handed_to_game(runtime().dispatcher(), engine::OwnerToken(*this),
                                             [this](const engine::Reward&) { raise_rewarded(); }));
}

void Pellix_Outofbullet_Reward::raise_rewarded() {
    if (!OnRewarded().empty()) OnRewarded().emit();
}
