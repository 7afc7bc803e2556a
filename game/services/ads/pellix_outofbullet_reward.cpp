#include "game/services/ads/pellix_outofbullet_reward.h"

namespace {

RewardedAdPolicy policy() {
    RewardedAdPolicy p;
    p.reward_log = RewardedAdPolicy::RewardLog::None;
    return p;
}

}  // namespace

Pellix_Outofbullet_Reward::Pellix_Outofbullet_Reward() : RewardedPlacement(policy()) {}
