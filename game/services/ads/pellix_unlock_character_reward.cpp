#include "game/services/ads/pellix_unlock_character_reward.h"

#include "engine/core/runtime.h"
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

struct RewardEvent {
    engine::Signal<> signal;
};

}  // namespace

engine::Signal<>& Pellix_Unlock_Character_Reward::OnRewarded() {
    return engine::Runtime::current().class_state<RewardEvent>().signal;
}

Pellix_Unlock_Character_Reward::Pellix_Unlock_Character_Reward() : RewardedAdLogic(policy()) {}

// The unit is chosen before any start step runs.
void Pellix_Unlock_Character_Reward::awake() { _adUnitId = choose_unit(use_test_ad, _adUnitId); }

void Pellix_Unlock_Character_Reward::start() { start_ads(); }

void Pellix_Unlock_Character_Reward::on_destroy() { release_ad(); }

void Pellix_Unlock_Character_Reward::LoadRewardedAd() { load_rewarded_ad(); }

void Pellix_Unlock_Character_Reward::ShowRewardedAd() { show_rewarded_ad(); }

void Pellix_Unlock_Character_Reward::raise_rewarded() {
    if (!OnRewarded().empty()) OnRewarded().emit();
}

void Pellix_Unlock_Character_Reward::update() {
    if (!enable_debugg) return;
    auto& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::R)) ShowRewardedAd();
    // Three rewards in one frame, each only while someone listens.
    if (input.pressed(engine::Key::T))
        for (int i = 0; i < 3; ++i) raise_rewarded();
}
