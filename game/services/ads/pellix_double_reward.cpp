/*
 * Sets up a rewarded placement whose policy turns on only the plain reward line.
 */
#include "game/services/ads/pellix_double_reward.h"

#include "engine/core/log.h"
#include "engine/input/input_state.h"

namespace {

RewardedAdPolicy policy() {
    RewardedAdPolicy p;
    p.reward_log = RewardedAdPolicy::RewardLog::Plain;
    return p;
}

}  // namespace

Pellix_Double_Reward::Pellix_Double_Reward() : RewardedPlacement(policy()) {}

// The base version is not called, so R does not show an ad here.
void Pellix_Double_Reward::debug_keys(engine::InputState& input) {
    if (input.pressed(engine::Key::R))
        engine::log::info("<color=green>Number of subscribers to OnRewarded: " +
                          std::to_string(OnRewarded.size()) + "</color>");
}
