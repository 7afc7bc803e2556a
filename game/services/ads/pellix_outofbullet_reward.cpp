#include "game/services/ads/pellix_outofbullet_reward.h"

// The default policy: no log line at all, and the toast when no ad is ready.
Pellix_Outofbullet_Reward::Pellix_Outofbullet_Reward() : RewardedPlacement(RewardedAdPolicy{}) {}
