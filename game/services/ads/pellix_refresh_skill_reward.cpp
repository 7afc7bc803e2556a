#include "game/services/ads/pellix_refresh_skill_reward.h"

namespace {

RewardedAdPolicy policy() {
    RewardedAdPolicy p;
    p.reward_log = RewardedAdPolicy::RewardLog::None;
    return p;
}

}  // namespace

Pellix_Refresh_Skill_Reward::Pellix_Refresh_Skill_Reward() : RewardedPlacement(policy()) {}
