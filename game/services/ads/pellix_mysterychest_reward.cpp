/*
 * Sets up a rewarded placement with every log line of the policy switched on, and logs each show
 * request.
 */
#include "game/services/ads/pellix_mysterychest_reward.h"

#include "engine/core/log.h"

namespace {

RewardedAdPolicy policy() {
    RewardedAdPolicy p;
    p.log_load_success = true;
    p.log_load_failure = true;
    p.log_ad_events = true;
    p.reward_log = RewardedAdPolicy::RewardLog::TypeAndAmount;
    return p;
}

}  // namespace

Pellix_MysteryChest_Reward::Pellix_MysteryChest_Reward() : RewardedPlacement(policy()) {}

void Pellix_MysteryChest_Reward::ShowRewardedAd() {
    engine::log::info("show revive reward");
    // The qualified name is needed; a plain call would recurse into this method.
    RewardedPlacement::ShowRewardedAd();
}
