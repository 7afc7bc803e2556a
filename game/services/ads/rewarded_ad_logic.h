#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Component;
class RewardedAd;
struct AdError;
struct Reward;
}  // namespace engine

// How one rewarded placement differs from its siblings; everything else they share.
struct RewardedAdPolicy {
    enum class RewardLog { None, Plain, TypeAndAmount };

    // "Rewarded ad loaded with response : ..."
    bool log_load_success = false;
    // "Rewarded ad failed to load an ad with error : ..."
    bool log_load_failure = false;
    // Paid, impression, click and opened lines, and the close and failed-to-open lines.
    bool log_ad_events = false;
    RewardLog reward_log = RewardLog::None;
    // The toast "Ad load failed" when nothing can be shown; the unlock placement stays silent.
    bool toast_when_not_ready = true;
};

// The behaviour of the rewarded placements: one loaded ad at most, shown on request, reloaded
// after every close or failure to show and never after a failed load. Every callback of the ad
// service is handed to the game thread, and dropped there if the placement is gone.
class RewardedAdLogic {
public:
    virtual ~RewardedAdLogic() = default;

protected:
    explicit RewardedAdLogic(RewardedAdPolicy policy) : policy_(policy) {}

    // The placement's own parts, which the shared steps work on.
    virtual engine::Component& placement() = 0;
    virtual std::shared_ptr<engine::RewardedAd>& held_ad() = 0;
    virtual const std::string& unit_id() const = 0;
    virtual void raise_rewarded() = 0;

    // The network's test unit for rewarded ads, or the production unit.
    std::string choose_unit(bool use_test_ad, const std::string& production);
    // Initialises the service (harmless when already done), then loads.
    void start_ads();
    void load_rewarded_ad();
    void show_rewarded_ad();
    // The placement goes: its ad goes with it, and no event of it arrives afterwards.
    void release_ad();

    const RewardedAdPolicy policy_;

private:
    void on_loaded(uint64_t generation, std::shared_ptr<engine::RewardedAd> ad,
                   std::optional<engine::AdError> error);
    void register_event_handlers(const std::shared_ptr<engine::RewardedAd>& ad);
    void on_reward(const engine::Reward& reward);
    bool is_held(const std::weak_ptr<engine::RewardedAd>& ad);

    // Each load is numbered, so that a late or repeated completion of an earlier one cannot put a
    // second ad beside the one held.
    uint64_t load_generation_ = 0;
};
