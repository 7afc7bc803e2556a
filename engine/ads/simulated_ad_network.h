#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_scheduler.h"
#include "engine/ads/ad_script.h"
#include "engine/ads/ad_service.h"
#include "engine/ads/ad_sim_types.h"

namespace engine {

class SimulatedAd;
class SimulatedBannerView;

// The state behind SimulatedAdService, shared with the ads and banner views it hands out so
// that they can outlive it. SimulatedAdService is its only user besides them and edits the
// scripts and reads the records directly.
//
// Locking: the network's mutex is never held while an ad's own mutex is taken, a task is
// posted or a handler runs, so handlers may call back into anything.
class SimulatedAdNetwork : public std::enable_shared_from_this<SimulatedAdNetwork> {
public:
    using FullScreenDone = std::function<void(std::shared_ptr<SimulatedAd>, std::optional<AdError>)>;

    explicit SimulatedAdNetwork(const SimulatedAdOptions& options);

    AdScheduler& scheduler() { return scheduler_; }
    const AdScheduler& scheduler() const { return scheduler_; }

    void initialize(AdService::InitCallback on_done);
    void load_full_screen(AdFormat format, const std::string& unit_id, FullScreenDone on_done);
    std::shared_ptr<SimulatedBannerView> create_banner(const std::string& unit_id, BannerSize size,
                                                       BannerPosition position);

    // Called by ads and banner views.
    void show(const std::shared_ptr<SimulatedAd>& ad, RewardedAd::RewardHandler on_reward);
    void load_banner(const std::shared_ptr<SimulatedBannerView>& banner);
    void note_destroyed(AdId id, AdFormat format, const std::string& unit_id);
    void note_call(std::string_view name, AdFormat format, const std::string& unit_id, AdId id);
    void note_callback(std::string_view name, AdFormat format, const std::string& unit_id, AdId id);
    bool unshowable_forced() const;

    // Plays the steps, each its delay after the previous one, the first start_ms from now.
    void play(const std::shared_ptr<SimulatedAd>& ad, const AdScript& script, std::int64_t start_ms,
              bool late);
    void play(const std::shared_ptr<SimulatedBannerView>& banner, const AdScript& script,
              std::int64_t start_ms, bool late);

private:
    friend class SimulatedAdService;

    enum class InitState { NotStarted, Pending, Ready };

    struct Entry {
        AdRecord record;
        std::weak_ptr<SimulatedAd> ad;
        std::weak_ptr<SimulatedBannerView> banner;
    };

    // With the mutex held: counts the load and decides its outcome.
    LoadOutcome admit_load(AdFormat format, const std::string& unit_id);
    AdScript take_script(AdFormat format, const std::string& unit_id, const AdScript& fallback);
    void trace(std::vector<AdTrace>& into, std::string_view name, AdFormat format, const std::string& unit_id,
               AdId id);
    void complete_init(std::optional<std::string> failure);
    std::shared_ptr<SimulatedAd> make_ad(AdFormat format, const std::string& unit_id);

    const SimulatedAdOptions options_;

    mutable std::mutex mutex_;
    InitState init_state_ = InitState::NotStarted;
    int init_calls_ = 0;
    std::vector<AdService::InitCallback> init_waiters_;
    std::int64_t init_delay_ms_;
    std::optional<std::string> init_failure_;
    LoadBeforeInit load_before_init_ = LoadBeforeInit::ImplicitInit;

    std::map<std::string, std::deque<LoadOutcome>> unit_loads_;
    std::map<AdFormat, std::deque<LoadOutcome>> format_loads_;
    LoadOutcome default_load_;
    std::map<std::string, std::deque<AdScript>> unit_scripts_;
    std::map<AdFormat, std::deque<AdScript>> format_scripts_;
    AdScript default_show_script_;
    AdScript default_banner_script_;
    bool can_show_after_failed_show_ = true;
    bool unshowable_forced_ = false;

    AdId next_id_ = 1;
    std::map<AdId, Entry> entries_;
    std::map<std::string, int> unit_load_counts_;
    std::map<AdFormat, int> format_load_counts_;
    int show_count_ = 0;
    int destroy_count_ = 0;
    std::vector<AdTrace> calls_;
    std::vector<AdTrace> callbacks_;

    // Last, so that it is stopped before the state its tasks touch goes away.
    AdScheduler scheduler_;
};

}  // namespace engine
