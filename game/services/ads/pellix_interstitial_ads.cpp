/*
 * Loads, holds and shows one interstitial at a time. awake() picks the unit, start() requests
 * initialisation and the first load, and on_loaded() stores the ad and attaches its handlers. A
 * close or a failed show leads back into LoadInterstitialAd(), so the cycle runs on until a load
 * fails. load_generation_ and _interstitialAd together decide which completion still counts.
 */
#include "game/services/ads/pellix_interstitial_ads.h"

#include <utility>

#include "engine/ads/ad_handoff.h"
#include "engine/ads/ad_service.h"
#include "engine/ads/ad_service_host.h"
#include "engine/ads/ad_types.h"
#include "engine/ads/full_screen_ad.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"

void Pellix_Interstitial_Ads::awake() {
    _adUnitId =
        use_test_ad ? engine::ad_service(runtime()).test_unit_id(engine::AdFormat::Interstitial) : android_id;
}

void Pellix_Interstitial_Ads::start() {
    engine::ad_service(runtime()).initialize(engine::handed_to_game(
        runtime().dispatcher(), engine::OwnerToken(*this), [](const engine::AdInitStatus&) {}));
    LoadInterstitialAd();
}

void Pellix_Interstitial_Ads::on_destroy() {
    // Raising the number makes a load still in progress count as superseded, so on_loaded() would
    // release its ad instead of storing it.
    ++load_generation_;
    if (_interstitialAd) _interstitialAd->destroy();
    _interstitialAd.reset();
}

void Pellix_Interstitial_Ads::LoadInterstitialAd() {
    if (_interstitialAd) {
        _interstitialAd->destroy();
        _interstitialAd.reset();
    }
    // Two calls in a row take the numbers 1 and 2; the completion carrying 1 no longer matches and
    // its ad is destroyed, whichever arrives first.
    const uint64_t generation = ++load_generation_;
    engine::ad_service(runtime()).load_interstitial(
        _adUnitId, engine::AdRequest{},
        engine::handed_to_game(runtime().dispatcher(), engine::OwnerToken(*this),
                               [this, generation](std::shared_ptr<engine::FullScreenAd> ad,
                                                  std::optional<engine::AdError> error) {
                                   on_loaded(generation, std::move(ad), std::move(error));
                               }));
}

void Pellix_Interstitial_Ads::on_loaded(uint64_t generation, std::shared_ptr<engine::FullScreenAd> ad,
                                        std::optional<engine::AdError> error) {
    // This test must come first: a repeated completion for the held ad would otherwise enter the
    // next branch and destroy the ad in use.
    if (ad && _interstitialAd == ad) return;
    if (generation != load_generation_ || _interstitialAd) {
        if (ad) ad->destroy();
        return;
    }
    // An ad that arrives together with an error is released too. Nothing retries, so the slot
    // stays empty until LoadInterstitialAd() is called again.
    if (!ad || error) {
        if (ad) ad->destroy();
        engine::log::error("interstitial ad failed to load an ad with error : " +
                           (error ? error->to_text() : std::string()));
        return;
    }
    engine::log::info("Interstitial ad loaded with response : " + ad->response_info());
    _interstitialAd = ad;
    register_event_handlers(ad);
}

void Pellix_Interstitial_Ads::register_event_handlers(const std::shared_ptr<engine::FullScreenAd>& ad) {
    engine::Dispatcher& dispatcher = runtime().dispatcher();
    const engine::OwnerToken token(*this);
    const std::weak_ptr<engine::FullScreenAd> weak = ad;
    // True only while the ad of these handlers is the one held. The null test matters: with the ad
    // gone and the slot empty, two null pointers would compare equal and start a load.
    auto held = [this, weak] {
        const auto shown = weak.lock();
        return shown && _interstitialAd == shown;
    };
    ad->on_paid(engine::handed_to_game(dispatcher, token, [](const engine::AdValue& value) {
        engine::log::info("Interstitial ad paid " + std::to_string(value.value) + " " + value.currency + ".");
    }));
    ad->on_impression(engine::handed_to_game(
        dispatcher, token, [] { engine::log::info("Interstitial ad recorded an impression."); }));
    ad->on_clicked(
        engine::handed_to_game(dispatcher, token, [] { engine::log::info("Interstitial ad was clicked."); }));
    ad->on_opened(engine::handed_to_game(
        dispatcher, token, [] { engine::log::info("Interstitial ad full screen content opened."); }));
    ad->on_closed(engine::handed_to_game(dispatcher, token, [this, held] {
        if (!held()) return;
        LoadInterstitialAd();
        engine::log::info("Interstitial ad full screen content closed.");
    }));
    ad->on_failed_to_open(
        engine::handed_to_game(dispatcher, token, [this, held](const engine::AdError& error) {
            if (!held()) return;
            engine::log::error("Interstitial ad failed to open full screen content with error : " +
                               error.to_text());
            LoadInterstitialAd();
        }));
}

void Pellix_Interstitial_Ads::ShowInterstitialAd() {
    // The ad stays in the slot after show(), because the close and failed-to-open handlers reload
    // only while it is still held.
    if (_interstitialAd && _interstitialAd->can_show()) {
        _interstitialAd->show();
        return;
    }
    engine::log::info("Interstitial ad is not ready yet.");
}

void Pellix_Interstitial_Ads::update() {
    if (enable_debugg && engine::InputState::of(runtime()).pressed(engine::Key::Y)) ShowInterstitialAd();
}
