#include "game/services/ads/pellix_revive_reward.h"

#include "engine/core/runtime.h"
#include "engine/input/input_state.h"

namespace {

RewardedAdPolicy policy() {
    RewardedAdPolicy p;
    p.log_load_failure = true;
    p.log_ad_events = true;
    p.reward_log = RewardedAdPolicy::RewardLog::TypeAndAmount;
    return p;
}

struct RewardEvent {
    engine::Signal<> signal;
};

}  // namespace

engine::Signal<>& Pellix_Revive_Reward::OnRewarded() {
    return engine::Runtime::current().class_state<RewardEvent>().signal;
}

Pellix_Revive_Reward::Pellix_Revive_Reward() : RewardedAdLogic(policy()) {}

// The unit is chosen before any start step runs.
void Pellix_Revive_Reward::awake() { _adUnitId = choose_unit(use_test_ad, android_id); }

void Pellix_Revive_Reward::start() { start_ads(); }

void Pellix_Revive_Reward::on_destroy() { release_ad(); }

void Pellix_Revive_Reward::LoadRewardedAd() { load_rewarded_ad(); }

void Pellix_Revive_Reward::ShowRewardedAd() { show_rewarded_ad(); }

void Pellix_Revive_Reward::raise_rewarded() {
    if (!OnRewarded().empty()) OnRewarded().emit();
}

void Pellix_Revive_Reward::update() {
    if (!enable_debugg) return;
    auto& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::R)) ShowRewardedAd();
}
