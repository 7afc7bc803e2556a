/*
 * Sets up a rewarded placement that logs failed loads, ad events and rewards, shows no toast when
 * no ad is ready, and adds a debug key.
 */
#include "game/services/ads/pellix_unlock_character_reward.h"

#include "engine/input/input_state.h"

namespace {

RewardedAdPolicy policy() {
    RewardedAdPolicy p;
    p.log_load_failure = true;
    p.log_ad_events = true;
    p.reward_log = RewardedAdPolicy::RewardLog::TypeAndAmount;
    p.toast_when_not_ready = false;
    return p;
}

}  // namespace

Pellix_Unlock_Character_Reward::Pellix_Unlock_Character_Reward() : RewardedPlacement(policy()) {}

// The base call keeps its R key. T goes straight to raise_rewarded(), so it needs no ad and writes
// no reward line.
void Pellix_Unlock_Character_Reward::debug_keys(engine::InputState& input) {
    RewardedPlacement::debug_keys(input);
    // Three rewards in one frame, each only while someone listens.
    if (input.pressed(engine::Key::T))
        for (int i = 0; i < 3; ++i) raise_rewarded();
}
