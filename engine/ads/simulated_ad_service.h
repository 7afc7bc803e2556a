#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/ad_script.h"
#include "engine/ads/ad_service.h"
#include "engine/ads/ad_sim_types.h"

namespace engine {

class SimulatedAdNetwork;

// The local ad network: the runtime ad service of every build, and the test double.
//
// By default its completions and events run on its own service thread, one at a time, in
// the order their times come due. Delivery can also be inline (a zero-latency result runs
// inside the call that caused it, which shakes out placements that assume a later callback)
// or manual (results wait for deliver()). With the virtual clock nothing happens until the
// test moves time with advance() or run_until_idle(), which return once every callback due
// has finished, wherever it ran.
//
// Destroying the service stops its thread and drops everything pending: no callback runs
// after the destructor returns. Ads and banner views it handed out stay safe to call, and do
// nothing. The service must not be destroyed, nor its clock driven, from its own callbacks.
class SimulatedAdService final : public AdService {
public:
    explicit SimulatedAdService(SimulatedAdOptions options = SimulatedAdOptions::demo());
    ~SimulatedAdService() override;
    SimulatedAdService(const SimulatedAdService&) = delete;
    SimulatedAdService& operator=(const SimulatedAdService&) = delete;

    void initialize(InitCallback on_done) override;
    std::string test_unit_id(AdFormat format) const override;
    std::shared_ptr<BannerView> create_banner(const std::string& unit_id, BannerSize size,
                                              BannerPosition position) override;
    void load_interstitial(const std::string& unit_id, const AdRequest& request,
                           AdLoadCallback<FullScreenAd> on_done) override;
    void load_app_open(const std::string& unit_id, const AdRequest& request,
                       AdLoadCallback<FullScreenAd> on_done) override;
    void load_rewarded(const std::string& unit_id, const AdRequest& request,
                       AdLoadCallback<RewardedAd> on_done) override;

    const SimulatedAdOptions& options() const { return options_; }

    // Clock and delivery (see AdScheduler).
    std::int64_t now_ms() const;
    std::size_t advance(std::int64_t ms);
    std::size_t run_until_idle();
    std::size_t deliver();
    std::size_t pending() const;
    // The thread callbacks arrive on in service-thread delivery; empty otherwise.
    std::thread::id service_thread() const;

    // Scripting. Demo mode ignores all of it: there every load succeeds.
    // The next initialisation (the first call, or the next one after a failure) takes this
    // long and, with a failure text, reports not ready.
    void script_init(std::int64_t delay_ms, std::optional<std::string> failure = std::nullopt);
    void set_load_before_init(LoadBeforeInit rule);
    // The next loads' outcomes, queued after those already scripted. A unit's queue is used
    // before its format's; when both are empty the default outcome applies.
    void script_loads(AdFormat format, std::vector<LoadOutcome> outcomes);
    void script_loads(const std::string& unit_id, std::vector<LoadOutcome> outcomes);
    void set_default_load(LoadOutcome outcome);
    // The scripts of the next shows (for banners: of what follows the next successful loads),
    // looked up like load outcomes.
    void script_shows(AdFormat format, std::vector<AdScript> scripts);
    void script_shows(const std::string& unit_id, std::vector<AdScript> scripts);
    void set_default_show_script(AdScript script);
    void set_default_banner_script(AdScript script);
    // Whether an ad whose show failed to open can be shown again (default: it can).
    void set_can_show_after_failed_show(bool on);
    // can_show() false for every ad, or for one.
    void force_cannot_show(bool on);
    void force_cannot_show(AdId ad, bool on);
    // Fires a step at an ad or banner view after delay_ms even if it was destroyed: the late
    // and repeated callbacks real networks send. Duplicate completions: LoadOutcome::twice().
    void inject(AdId ad, AdStep step, std::int64_t delay_ms = 0);

    // Observation.
    int init_calls() const;
    bool initialized() const;
    int load_count(AdFormat format) const;
    int load_count(const std::string& unit_id) const;
    int show_count() const;
    int destroy_count() const;
    std::vector<AdRecord> ads() const;      // full-screen, in hand-out order
    std::vector<AdRecord> banners() const;  // in creation order
    int live_ads() const;                   // handed out and not destroyed
    int live_banners() const;
    std::optional<AdId> id_of(const FullScreenAd& ad) const;
    std::optional<AdId> id_of(const BannerView& banner) const;
    std::vector<AdTrace> calls() const;
    std::vector<AdTrace> callbacks() const;

private:
    const SimulatedAdOptions options_;
    std::shared_ptr<SimulatedAdNetwork> network_;
};

}  // namespace engine
