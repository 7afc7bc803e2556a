/*
 * Declares the banner view the simulated network hands out: callers drive it through the
 * BannerView interface, while the network feeds it steps through fire(). Identity, size and
 * position are fixed at construction and can be read without a lock; everything that changes later
 * is guarded by the view's mutex.
 */
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/ads/ad_event_handlers.h"
#include "engine/ads/ad_script.h"
#include "engine/ads/ad_sim_types.h"
#include "engine/ads/banner_view.h"

namespace engine {

class SimulatedAdNetwork;

class SimulatedBannerView final : public BannerView,
                                  public std::enable_shared_from_this<SimulatedBannerView> {
public:
    SimulatedBannerView(std::weak_ptr<SimulatedAdNetwork> network, AdId id, std::string unit_id,
                        BannerSize size, BannerPosition position);

    const std::string& unit_id() const override { return unit_id_; }
    BannerSize size() const override { return size_; }
    BannerPosition position() const override { return position_; }

    void load(const AdRequest& request) override;
    void show() override;
    void hide() override;
    bool visible() const override;
    void destroy() override;

    void on_loaded(Handler handler) override;
    void on_load_failed(ErrorHandler handler) override;
    void on_paid(ValueHandler handler) override;
    void on_impression(Handler handler) override;
    void on_clicked(Handler handler) override;
    void on_opened(Handler handler) override;
    void on_closed(Handler handler) override;

    AdId id() const { return id_; }
    bool destroyed() const;
    // Runs the step's handler; a loaded step also gives the view its content. A destroyed
    // view stays silent unless the step is a late one.
    void fire(const AdStep& step, bool late);

private:
    // Weak, so a view held by a caller does not keep the network alive. Once the network is gone,
    // calls change only the view's own state.
    const std::weak_ptr<SimulatedAdNetwork> network_;
    const AdId id_;
    const std::string unit_id_;
    const BannerSize size_;
    const BannerPosition position_;

    // Guards the flags and handlers below, which callers and the thread delivering steps may touch
    // at the same time.
    mutable std::mutex mutex_;
    // Set by a Loaded step and not cleared by hide() or destroy(); visible() combines all three
    // flags.
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    Handler on_loaded_;
    ErrorHandler on_load_failed_;
    AdEventHandlers handlers_;
};

}  // namespace engine
