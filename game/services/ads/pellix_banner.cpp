/*
 * Keeps one banner view at the top of the screen. awake() settles the ad unit, start() asks the ad
 * service to initialise and then calls LoadAd(), which creates the view and loads an ad into it.
 * The unit must be set before the first LoadAd(), because the view is created with it.
 */
#include "game/services/ads/pellix_banner.h"

#include "engine/ads/ad_handoff.h"
#include "engine/ads/ad_service.h"
#include "engine/ads/ad_service_host.h"
#include "engine/ads/ad_types.h"
#include "engine/ads/banner_view.h"
#include "engine/core/runtime.h"

void Pellix_Banner::awake() {
    _adUnitId =
        use_test_ad ? engine::ad_service(runtime()).test_unit_id(engine::AdFormat::Banner) : android_id;
}

void Pellix_Banner::start() {
    engine::ad_service(runtime()).initialize(engine::handed_to_game(
        runtime().dispatcher(), engine::OwnerToken(*this), [](const engine::AdInitStatus&) {}));
    LoadAd();
}

void Pellix_Banner::LoadAd() {
    // The view is created once and then reused: a second LoadAd() issues another load on the same
    // view, and a later change of _adUnitId is not passed to it.
    if (!_bannerView)
        _bannerView = engine::ad_service(runtime()).create_banner(_adUnitId, engine::BannerSize::Standard,
                                                                  engine::BannerPosition::Top);
    _bannerView->load(engine::AdRequest{});

    // The banner needs nothing from its events; they are still taken on the game thread so a
    // future handler cannot race the game.
    engine::Dispatcher& dispatcher = runtime().dispatcher();
    const engine::OwnerToken token(*this);
    _bannerView->on_loaded(engine::handed_to_game(dispatcher, token, [] {}));
    _bannerView->on_load_failed(engine::handed_to_game(dispatcher, token, [](const engine::AdError&) {}));
    _bannerView->on_paid(engine::handed_to_game(dispatcher, token, [](const engine::AdValue&) {}));
    _bannerView->on_impression(engine::handed_to_game(dispatcher, token, [] {}));
    _bannerView->on_clicked(engine::handed_to_game(dispatcher, token, [] {}));
    _bannerView->on_opened(engine::handed_to_game(dispatcher, token, [] {}));
    _bannerView->on_closed(engine::handed_to_game(dispatcher, token, [] {}));
}
