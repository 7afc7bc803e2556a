#include "game/services/ads/pellix_refresh_skill_reward.h"

#include "engine/core/runtime.h"

namespace {

RewardedAdPolicy policy() {
    RewardedAdPolicy p;
    p.reward_log = RewardedAdPolicy::RewardLog::None;
    return p;
}

struct RewardEvent {
    engine::Signal<> signal;
};

}  // namespace

engine::Signal<>& Pellix_Refresh_Skill_Reward::OnRewarded() {
    return engine::Runtime::current().class_state<RewardEvent>().signal;
}

Pellix_Refresh_Skill_Reward::Pellix_Refresh_Skill_Reward() : RewardedAdLogic(policy()) {}

// The unit is chosen before any start step runs.
void Pellix_Refresh_Skill_Reward::awake() { _adUnitId = choose_unit(use_test_ad, android_id); }

void Pellix_Refresh_Skill_Reward::start() { start_ads(); }

void Pellix_Refresh_Skill_Reward::on_destroy() { release_ad(); }

void Pellix_Refresh_Skill_Reward::LoadRewardedAd() { load_rewarded_ad(); }

void Pellix_Refresh_Skill_Reward::ShowRewardedAd() { show_rewarded_ad(); }

void Pellix_Refresh_Skill_Reward::raise_rewarded() {
    if (!OnRewarded().empty()) OnRewarded().emit();
}
