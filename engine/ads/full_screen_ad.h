#pragma once

#include <functional>
#include <string>

#include "engine/ads/ad_types.h"

namespace engine {

// An interstitial, app-open or rewarded ad that a load handed over. Its event handlers run
// on the ad service's thread (see AdService): a placement hands them to the game thread
// itself. Setting a handler replaces the previous one.
class FullScreenAd {
public:
    using Handler = std::function<void()>;
    using ValueHandler = std::function<void(const AdValue&)>;
    using ErrorHandler = std::function<void(const AdError&)>;

    virtual ~FullScreenAd();

    virtual AdFormat format() const = 0;
    virtual const std::string& unit_id() const = 0;

    // True once loaded, until it is shown or destroyed.
    virtual bool can_show() const = 0;
    virtual void show() = 0;
    // Releases the ad; no event arrives for it afterwards.
    virtual void destroy() = 0;
    // Which network and response filled the ad, for logs.
    virtual std::string response_info() const = 0;

    virtual void on_paid(ValueHandler handler) = 0;
    virtual void on_impression(Handler handler) = 0;
    virtual void on_clicked(Handler handler) = 0;
    virtual void on_opened(Handler handler) = 0;
    virtual void on_closed(Handler handler) = 0;
    virtual void on_failed_to_open(ErrorHandler handler) = 0;
};

class RewardedAd : public FullScreenAd {
public:
    using RewardHandler = std::function<void(const Reward&)>;

    using FullScreenAd::show;
    // The reward may arrive before or after the close, and the player may earn it more than
    // once or never: placements must not assume an order or a count.
    virtual void show(RewardHandler on_reward) = 0;
};

}  // namespace engine
