#pragma once

#include <functional>
#include <string>

#include "engine/ads/ad_types.h"

namespace engine {

// A banner placed on screen. Like full-screen ads, its handlers run on the service thread.
class BannerView {
public:
    using Handler = std::function<void()>;
    using ValueHandler = std::function<void(const AdValue&)>;
    using ErrorHandler = std::function<void(const AdError&)>;

    virtual ~BannerView();

    virtual const std::string& unit_id() const = 0;
    virtual BannerSize size() const = 0;
    virtual BannerPosition position() const = 0;

    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // True while the view holds a loaded ad and is neither hidden nor destroyed.
    virtual bool visible() const = 0;
    virtual void destroy() = 0;

    virtual void on_loaded(Handler handler) = 0;
    virtual void on_load_failed(ErrorHandler handler) = 0;
    virtual void on_paid(ValueHandler handler) = 0;
    virtual void on_impression(Handler handler) = 0;
    virtual void on_clicked(Handler handler) = 0;
    virtual void on_opened(Handler handler) = 0;
    virtual void on_closed(Handler handler) = 0;
};

}  // namespace engine
