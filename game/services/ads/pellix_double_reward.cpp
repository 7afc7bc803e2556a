#include "game/services/ads/pellix_double_reward.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"

namespace {

RewardedAdPolicy policy() {
    RewardedAdPolicy p;
    p.reward_log = RewardedAdPolicy::RewardLog::Plain;
    return p;
}

}  // namespace

Pellix_Double_Reward::Pellix_Double_Reward() : RewardedAdLogic(policy()) {}

// The unit is chosen before any start step runs.
void Pellix_Double_Reward::awake() { _adUnitId = choose_unit(use_test_ad, android_id); }

void Pellix_Double_Reward::start() { start_ads(); }

void Pellix_Double_Reward::on_destroy() { release_ad(); }

void Pellix_Double_Reward::LoadRewardedAd() { load_rewarded_ad(); }

void Pellix_Double_Reward::ShowRewardedAd() { show_rewarded_ad(); }

void Pellix_Double_Reward::raise_rewarded() {
    if (!OnRewarded.empty()) OnRewarded.emit();
}

void Pellix_Double_Reward::update() {
    if (!enable_debugg) return;
    auto& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::R))
        engine::log::info("<color=green>Number of subscribers to OnRewarded: " +
                          std::to_string(OnRewarded.size()) + "</color>");
}
