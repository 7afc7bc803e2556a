/*
 * Sets up a rewarded placement that logs failed loads, ad events and rewards, but not successful
 * loads.
 */
#include "game/services/ads/pellix_revive_reward.h"

namespace {

RewardedAdPolicy policy() {
    RewardedAdPolicy p;
    p.log_load_failure = true;
    p.log_ad_events = true;
    p.reward_log = RewardedAdPolicy::RewardLog::TypeAndAmount;
    return p;
}

}  // namespace

Pellix_Revive_Reward::Pellix_Revive_Reward() : RewardedPlacement(policy()) {}
