/*
 * Keeps one app-open ad and shows it only before its expiry time. start() loads the first ad,
 * on_loaded() stores it with an expiry and attaches the handlers, and closing it loads the next.
 * Show requests are not queued: ShowOpenAd() either shows the held ad at once or returns.
 */
#include "game/services/ads/pellix_open_ad.h"

#include <utility>

#include "engine/ads/ad_handoff.h"
#include "engine/ads/ad_service.h"
#include "engine/ads/ad_service_host.h"
#include "engine/ads/ad_types.h"
#include "engine/ads/full_screen_ad.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

void Pellix_Open_Ad::awake() {
    // _adUnitId already holds the production unit, so only a test run overwrites it; this has to
    // happen before start() sends the first load.
    if (use_test_ad) _adUnitId = engine::ad_service(runtime()).test_unit_id(engine::AdFormat::AppOpen);
}

// The advertising service is started by the other placements; this one only loads.
void Pellix_Open_Ad::start() { LoadAd(); }

void Pellix_Open_Ad::LoadAd() {
    // The slot is emptied before the request, since on_loaded() turns away a new ad while another
    // is held.
    if (_appOpenAd) {
        _appOpenAd->destroy();
        _appOpenAd.reset();
    }
    const uint64_t generation = ++load_generation_;
    engine::ad_service(runtime()).load_app_open(
        _adUnitId, engine::AdRequest{},
        engine::handed_to_game(runtime().dispatcher(), engine::OwnerToken(*this),
                               [this, generation](std::shared_ptr<engine::FullScreenAd> ad,
                                                  std::optional<engine::AdError> error) {
                                   on_loaded(generation, std::move(ad), std::move(error));
                               }));
}

void Pellix_Open_Ad::on_loaded(uint64_t generation, std::shared_ptr<engine::FullScreenAd> ad,
                               std::optional<engine::AdError> error) {
    // A repeated completion for the ad already held changes nothing.
    if (ad && _appOpenAd == ad) return;
    // Only the newest load may fill the placement; an older or extra ad is released, not leaked.
    if (generation != load_generation_ || _appOpenAd) {
        if (ad) ad->destroy();
        return;
    }
    if (error) {
        if (ad) ad->destroy();
        engine::log::error("App open ad failed to load an ad with error : " + error->to_text());
        return;
    }
    // The error case has already returned, so a missing ad here means that the service reported
    // neither an ad nor an error.
    if (!ad) {
        engine::log::error("Unexpected error: App open ad load event fired with  null ad and null error.");
        return;
    }
    _appOpenAd = ad;
    // The time counts from the completion, not from the request. With the default TIMEOUT an ad
    // stored at 10:00 expires at 14:00, and ShowOpenAd() refuses it from exactly 14:00 on, because
    // its test is a strict less-than.
    _expireTime = runtime().app().now() + TIMEOUT;
    register_event_handlers(ad);
}

void Pellix_Open_Ad::register_event_handlers(const std::shared_ptr<engine::FullScreenAd>& ad) {
    engine::Dispatcher& dispatcher = runtime().dispatcher();
    const engine::OwnerToken token(*this);
    const std::weak_ptr<engine::FullScreenAd> weak = ad;
    // Without the null test, an ad already freed and an empty slot would compare equal, and a late
    // close would start another load.
    auto held = [this, weak] {
        const auto shown = weak.lock();
        return shown && _appOpenAd == shown;
    };
    ad->on_paid(engine::handed_to_game(dispatcher, token, [](const engine::AdValue& value) {
        engine::log::info("App open ad paid " + std::to_string(value.value) + " " + value.currency + ".");
    }));
    ad->on_impression(engine::handed_to_game(
        dispatcher, token, [] { engine::log::info("App open ad recorded an impression."); }));
    ad->on_clicked(
        engine::handed_to_game(dispatcher, token, [] { engine::log::info("App open ad was clicked."); }));
    ad->on_opened(engine::handed_to_game(
        dispatcher, token, [] { engine::log::info("App open ad full screen content opened."); }));
    ad->on_closed(engine::handed_to_game(dispatcher, token, [this, held] {
        engine::log::info("App open ad full screen content closed.");
        // A late close of an ad already replaced must not throw away the fresh one.
        if (held()) LoadAd();
    }));
    // No held() test is needed here, because the handler only writes a log line and leaves the
    // slot alone.
    ad->on_failed_to_open(engine::handed_to_game(dispatcher, token, [](const engine::AdError& error) {
        engine::log::error("App open ad failed to open full screen content with error : " + error.to_text());
    }));
}

void Pellix_Open_Ad::ShowOpenAd() {
    if (_appOpenAd && _appOpenAd->can_show() && runtime().app().now() < _expireTime) _appOpenAd->show();
}
