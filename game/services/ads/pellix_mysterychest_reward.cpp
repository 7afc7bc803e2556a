#include "game/services/ads/pellix_mysterychest_reward.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"

namespace {

RewardedAdPolicy policy() {
    RewardedAdPolicy p;
    p.log_load_success = true;
    p.log_load_failure = true;
    p.log_ad_events = true;
    p.reward_log = RewardedAdPolicy::RewardLog::TypeAndAmount;
    return p;
}

struct RewardEvent {
    engine::Signal<> signal;
};

}  // namespace

engine::Signal<>& Pellix_MysteryChest_Reward::OnRewarded() {
    return engine::Runtime::current().class_state<RewardEvent>().signal;
}

Pellix_MysteryChest_Reward::Pellix_MysteryChest_Reward() : RewardedAdLogic(policy()) {}

// The unit is chosen before any start step runs.
void Pellix_MysteryChest_Reward::awake() { _adUnitId = choose_unit(use_test_ad, _adUnitId); }

void Pellix_MysteryChest_Reward::start() { start_ads(); }

void Pellix_MysteryChest_Reward::on_destroy() { release_ad(); }

void Pellix_MysteryChest_Reward::LoadRewardedAd() { load_rewarded_ad(); }

void Pellix_MysteryChest_Reward::ShowRewardedAd() {
    engine::log::info("show revive reward");
    show_rewarded_ad();
}

void Pellix_MysteryChest_Reward::raise_rewarded() {
    if (!OnRewarded().empty()) OnRewarded().emit();
}

void Pellix_MysteryChest_Reward::update() {
    if (!enable_debugg) return;
    auto& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::R)) ShowRewardedAd();
}
