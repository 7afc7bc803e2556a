#include "game/services/ads/rewarded_ad_logic.h"

#include <utility>

#include "engine/ads/ad_handoff.h"
#include "engine/ads/ad_service.h"
#include "engine/ads/ad_service_host.h"
#include "engine/ads/ad_types.h"
#include "engine/ads/full_screen_ad.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "game/core/ui/toast_effect.h"

namespace {

// A load can fail with neither an ad nor an error, hence the empty text.
std::string error_text(const std::optional<engine::AdError>& error) {
    return error ? error->to_text() : std::string();
}

}  // namespace

std::string RewardedAdLogic::choose_unit(bool use_test_ad, const std::string& production) {
    if (!use_test_ad) return production;
    return engine::ad_service(placement().runtime()).test_unit_id(engine::AdFormat::Rewarded);
}

void RewardedAdLogic::start_ads() {
    engine::Component& owner = placement();
    engine::ad_service(owner.runtime())
        .initialize(engine::handed_to_game(owner.runtime().dispatcher(), engine::OwnerToken(owner),
                                           [](const engine::AdInitStatus&) {}));
    load_rewarded_ad();
}

void RewardedAdLogic::load_rewarded_ad() {
    // This is a reference to the placement's own field, so reset() empties the slot itself.
    // on_loaded() accepts a new ad only into an empty slot.
    std::shared_ptr<engine::RewardedAd>& held = held_ad();
    if (held) {
        held->destroy();
        held.reset();
    }
    engine::Component& owner = placement();
    // If load 4 is pending and another call makes the number 5, the completion carrying 4 fails
    // the comparison in on_loaded() and its ad is destroyed.
    const uint64_t generation = ++load_generation_;
    engine::ad_service(owner.runtime())
        .load_rewarded(unit_id(), engine::AdRequest{},
                       engine::handed_to_game(owner.runtime().dispatcher(), engine::OwnerToken(owner),
                                              [this, generation](std::shared_ptr<engine::RewardedAd> ad,
                                                                 std::optional<engine::AdError> error) {
                                                  on_loaded(generation, std::move(ad), std::move(error));
                                              }));
}

void RewardedAdLogic::on_loaded(uint64_t generation, std::shared_ptr<engine::RewardedAd> ad,
                                std::optional<engine::AdError> error) {
    std::shared_ptr<engine::RewardedAd>& held = held_ad();
    // Has to precede the superseded test: held is set in this case, and that branch would destroy
    // the very ad in use.
    if (ad && held == ad) return;  // the same completion twice
    if (generation != load_generation_ || held) {
        // Superseded: only the newest load may fill the placement.
        if (ad) ad->destroy();
        return;
    }
    // An ad counts as loaded only when no error comes with it; otherwise it is destroyed below.
    if (ad && !error) {
        if (policy_.log_load_success)
            engine::log::info("Rewarded ad loaded with response : " + ad->response_info());
        held = ad;
        register_event_handlers(ad);
        return;
    }
    if (ad) ad->destroy();
    // A failed load is not retried: the placement stays without an ad.
    if (policy_.log_load_failure)
        engine::log::error("Rewarded ad failed to load an ad with error : " + error_text(error));
}

// The null test on shown matters: once the ad is freed and the slot is empty, two null pointers
// would compare equal and a late event would start a load.
bool RewardedAdLogic::is_held(const std::weak_ptr<engine::RewardedAd>& ad) {
    const auto shown = ad.lock();
    return shown && held_ad() == shown;
}

void RewardedAdLogic::register_event_handlers(const std::shared_ptr<engine::RewardedAd>& ad) {
    engine::Component& owner = placement();
    engine::Dispatcher& dispatcher = owner.runtime().dispatcher();
    const engine::OwnerToken token(owner);
    const bool logs = policy_.log_ad_events;
    // The handlers are attached to the ad itself, so a shared pointer inside them could keep the
    // ad alive through its own callbacks.
    const std::weak_ptr<engine::RewardedAd> weak = ad;
    ad->on_paid(engine::handed_to_game(dispatcher, token, [logs](const engine::AdValue& value) {
        if (logs)
            engine::log::info("Rewarded ad paid " + std::to_string(value.value) + " " + value.currency + ".");
    }));
    ad->on_impression(engine::handed_to_game(dispatcher, token, [logs] {
        if (logs) engine::log::info("Rewarded ad recorded an impression.");
    }));
    ad->on_clicked(engine::handed_to_game(dispatcher, token, [logs] {
        if (logs) engine::log::info("Rewarded ad was clicked.");
    }));
    ad->on_opened(engine::handed_to_game(dispatcher, token, [logs] {
        if (logs) engine::log::info("Rewarded ad full screen content opened.");
    }));
    // Only the ad held now may reload: a late close of an ad already replaced would throw away
    // its successor.
    ad->on_closed(engine::handed_to_game(dispatcher, token, [this, logs, weak] {
        if (!is_held(weak)) return;
        // This destroys the closed ad and empties the slot, so a second close of the same ad fails
        // is_held() and cannot start another load.
        load_rewarded_ad();
        if (logs) engine::log::info("Rewarded ad full screen content closed.");
    }));
    ad->on_failed_to_open(
        engine::handed_to_game(dispatcher, token, [this, logs, weak](const engine::AdError& error) {
            if (!is_held(weak)) return;
            load_rewarded_ad();
            if (logs)
                engine::log::error("Rewarded ad failed to open full screen content with error : " +
                                   error.to_text());
        }));
}

void RewardedAdLogic::show_rewarded_ad() {
    std::shared_ptr<engine::RewardedAd>& held = held_ad();
    if (!held || !held->can_show()) {
        if (!policy_.toast_when_not_ready) return;
        // Through Instance: a scene that lacks the toast fails here with the missing-reference
        // error its author looks for. Nothing has changed yet, so the raise leaves no half-done
        // state behind.
        ToastEffect::Instance().ShowToast("Ad load failed");
        return;
    }
    engine::Component& owner = placement();
    held->show(engine::handed_to_game(owner.runtime().dispatcher(), engine::OwnerToken(owner),
                                      [this](const engine::Reward& reward) { on_reward(reward); }));
}

void RewardedAdLogic::on_reward(const engine::Reward& reward) {
    switch (policy_.reward_log) {
        case RewardedAdPolicy::RewardLog::None:
            break;
        case RewardedAdPolicy::RewardLog::Plain:
            engine::log::info("reward the user nopw");
            break;
        case RewardedAdPolicy::RewardLog::TypeAndAmount:
            engine::log::info("Rewarded ad rewarded the user. Type: " + reward.type +
                              ", amount: " + engine::text::float_text(reward.amount) + ".");
            break;
    }
    // Raised whatever the policy logs. The event carries no type or amount; those reach only the
    // log line.
    raise_rewarded();
}

void RewardedAdLogic::release_ad() {
    // Counted up before the empty-slot return, so that a load pending while no ad is held is
    // superseded as well.
    ++load_generation_;
    std::shared_ptr<engine::RewardedAd>& held = held_ad();
    if (!held) return;
    held->destroy();
    held.reset();
}
