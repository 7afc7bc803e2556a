#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/ads/ad_event_handlers.h"
#include "engine/ads/ad_script.h"
#include "engine/ads/ad_sim_types.h"
#include "engine/ads/full_screen_ad.h"

namespace engine {

class SimulatedAdNetwork;

// A full-screen ad of the simulated network. One class serves the three formats; only a
// rewarded one is handed out as a RewardedAd. It outlives its service harmlessly: once the
// service is gone, show does nothing and no event fires.
class SimulatedAd final : public RewardedAd, public std::enable_shared_from_this<SimulatedAd> {
public:
    SimulatedAd(std::weak_ptr<SimulatedAdNetwork> network, AdId id, AdFormat format, std::string unit_id,
                std::string response_info);

    AdFormat format() const override { return format_; }
    const std::string& unit_id() const override { return unit_id_; }
    bool can_show() const override;
    void show() override;
    void show(RewardHandler on_reward) override;
    void destroy() override;
    std::string response_info() const override { return response_info_; }

    void on_paid(ValueHandler handler) override;
    void on_impression(Handler handler) override;
    void on_clicked(Handler handler) override;
    void on_opened(Handler handler) override;
    void on_closed(Handler handler) override;
    void on_failed_to_open(ErrorHandler handler) override;

    AdId id() const { return id_; }
    bool destroyed() const;

    // The network's side. begin_show claims the ad for one show, taking that show's reward
    // handler, or says it cannot be shown (and leaves the running show's handler alone).
    bool begin_show(RewardHandler& on_reward);
    void allow_show_again();
    void force_unshowable(bool on);
    // Runs the step's handler. A destroyed ad stays silent unless the step is a late one.
    void fire(const AdStep& step, bool late);

private:
    const std::weak_ptr<SimulatedAdNetwork> network_;
    const AdId id_;
    const AdFormat format_;
    const std::string unit_id_;
    const std::string response_info_;

    mutable std::mutex mutex_;
    bool destroyed_ = false;
    bool showable_ = true;
    bool forced_unshowable_ = false;
    AdEventHandlers handlers_;
    ErrorHandler on_failed_to_open_;
    RewardHandler on_reward_;
};

}  // namespace engine
