#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/signal.h"
#include "engine/input/input_state.h"
#include "game/services/ads/rewarded_ad_logic.h"

namespace engine {
class RewardedAd;
}

// Whether a placement's OnRewarded belongs to the class (kept across scene loads) or to the
// placement object itself.
enum class RewardedEventScope { PerClass, PerPlacement };

// The shell every rewarded placement shares over RewardedAdLogic: the unit chosen at awake, the
// ad loaded at start and released on destroy, the public load and show, the reward raised on
// OnRewarded and the debug keys while enable_debugg is on. The placement keeps its own fields;
// it provides production_unit() (the unit used without test ads) and may replace debug_keys().
template <class Placement, class Base, RewardedEventScope Scope = RewardedEventScope::PerClass>
class RewardedPlacement : public Base, private RewardedAdLogic {
public:
    // The class-level reward event, shared by every instance and kept across scene loads;
    // raised on the game thread only, in subscription order.
    static engine::Signal<>& OnRewarded() requires(Scope == RewardedEventScope::PerClass) {
        return engine::Runtime::current().class_state<ClassEvent>().signal;
    }

    // Shows the held ad; without one that can be shown the policy decides whether the player is
    // told no ad is ready.
    void ShowRewardedAd() { show_rewarded_ad(); }
    // Drops the held ad and loads a new one; the placement calls it itself.
    void LoadRewardedAd() { load_rewarded_ad(); }

    // The unit is chosen before any start step runs.
    void awake() override {
        Placement& self = placement_self();
        self._adUnitId = choose_unit(self.use_test_ad, self.production_unit());
    }
    void start() override { start_ads(); }
    void update() override {
        Placement& self = placement_self();
        if (!self.enable_debugg) return;
        self.debug_keys(engine::InputState::of(this->runtime()));
    }
    void on_destroy() override { release_ad(); }

protected:
    explicit RewardedPlacement(RewardedAdPolicy policy) : RewardedAdLogic(policy) {}

    // R shows the held ad.
    void debug_keys(engine::InputState& input) {
        if (input.pressed(engine::Key::R)) placement_self().ShowRewardedAd();
    }

    void raise_rewarded() override {
        engine::Signal<>& event = rewarded_event();
        if (!event.empty()) event.emit();
    }

private:
    struct ClassEvent {
        engine::Signal<> signal;
    };

    Placement& placement_self() { return static_cast<Placement&>(*this); }
    const Placement& placement_self() const { return static_cast<const Placement&>(*this); }

    engine::Signal<>& rewarded_event() {
        if constexpr (Scope == RewardedEventScope::PerClass)
            return OnRewarded();
        else
            return placement_self().OnRewarded;
    }

    engine::Component& placement() override { return *this; }
    std::shared_ptr<engine::RewardedAd>& held_ad() override { return placement_self()._rewardedAd; }
    const std::string& unit_id() const override { return placement_self()._adUnitId; }
};
