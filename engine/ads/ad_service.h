#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/ad_types.h"
#include "engine/ads/banner_view.h"
#include "engine/ads/full_screen_ad.h"

namespace engine {

// A load answers with an ad or an error. Both may be empty: some networks report "nothing to
// show" that way, and the placements must cope.
template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

// The advertising service the placements call, from the game thread.
//
// Every completion and event arrives on the service's own thread, never on the game thread
// and never inside the call that caused it (unless a test asks for inline delivery). A
// placement therefore posts each one to the game thread through engine::Dispatcher, with its
// owner token so that results for a destroyed placement are dropped; handed_to_game()
// (ad_handoff.h) wraps a handler that way.
class AdService {
public:
    using InitCallback = std::function<void(const AdInitStatus&)>;

    virtual ~AdService();

    // Idempotent: only the first call starts the work, every call's completion fires.
    virtual void initialize(InitCallback on_done) = 0;

    // The unit to use for a format when no production unit id is configured.
    virtual std::string test_unit_id(AdFormat format) const = 0;

    virtual std::shared_ptr<BannerView> create_banner(const std::string& unit_id, BannerSize size,
                                                      BannerPosition position) = 0;
    virtual void load_interstitial(const std::string& unit_id, const AdRequest& request,
                                   AdLoadCallback<FullScreenAd> on_done) = 0;
    virtual void load_app_open(const std::string& unit_id, const AdRequest& request,
                               AdLoadCallback<FullScreenAd> on_done) = 0;
    virtual void load_rewarded(const std::string& unit_id, const AdRequest& request,
                               AdLoadCallback<RewardedAd> on_done) = 0;
};

}  // namespace engine
