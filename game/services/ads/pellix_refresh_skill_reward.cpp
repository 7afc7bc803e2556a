#include "game/services/ads/pellix_refresh_skill_reward.h"

// The default policy: no log line at all, and the toast when no ad is ready.
Pellix_Refresh_Skill_Reward::Pellix_Refresh_Skill_Reward() : RewardedPlacement(RewardedAdPolicy{}) {}
