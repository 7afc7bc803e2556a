/*
 * Serves ad requests from a simulated network and lets a test script and observe it. The service
 * holds no ad state itself: loads and banners are forwarded to one shared SimulatedAdNetwork,
 * whose scheduler supplies the clock and delivery. The scripting and observing methods read or
 * write that network's fields directly, under its mutex. Outcomes and scripts therefore have to be
 * queued before the load or show that is meant to use them. Lists of ads, calls and callbacks are
 * returned as copies, so a result stays as it was while later events change the network.
 */
#include "engine/ads/simulated_ad_service.h"

#include <utility>

#include "engine/ads/simulated_ad.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/ads/simulated_banner_view.h"

namespace engine {

// The network is built from the options_ member, which works because options_ is declared before
// network_ in the class and so is initialised first.
SimulatedAdService::SimulatedAdService(SimulatedAdOptions options)
    : options_(options), network_(std::make_shared<SimulatedAdNetwork>(options_)) {}

// The scheduler is stopped explicitly and not left to the network's destructor: network_ is
// shared, and a banner view that has just locked its weak reference can keep the network alive a
// little longer than the service.
SimulatedAdService::~SimulatedAdService() { network_->scheduler().stop(); }

void SimulatedAdService::initialize(InitCallback on_done) { network_->initialize(std::move(on_done)); }

std::string SimulatedAdService::test_unit_id(AdFormat format) const {
    switch (format) {
        case AdFormat::Banner:
            return "sim-test/banner/0001";
        case AdFormat::Interstitial:
            return "sim-test/interstitial/0001";
        case AdFormat::AppOpen:
            return "sim-test/app-open/0001";
        case AdFormat::Rewarded:
            return "sim-test/rewarded/0001";
    }
    // Reached only by a value outside the cases above. Leaving out a default label lets a compiler
    // warn when a new format has no case.
    return "sim-test/unknown";
}

std::shared_ptr<BannerView> SimulatedAdService::create_banner(const std::string& unit_id, BannerSize size,
                                                              BannerPosition position) {
    return network_->create_banner(unit_id, size, position);
}

// The three full-screen loads differ only in the format they pass and the ad type of their
// callback. The request is left unnamed because nothing here reads it, so its contents do not
// affect the outcome.
void SimulatedAdService::load_interstitial(const std::string& unit_id, const AdRequest&,
                                           AdLoadCallback<FullScreenAd> on_done) {
    network_->load_full_screen(AdFormat::Interstitial, unit_id, std::move(on_done));
}

void SimulatedAdService::load_app_open(const std::string& unit_id, const AdRequest&,
                                       AdLoadCallback<FullScreenAd> on_done) {
    network_->load_full_screen(AdFormat::AppOpen, unit_id, std::move(on_done));
}

void SimulatedAdService::load_rewarded(const std::string& unit_id, const AdRequest&,
                                       AdLoadCallback<RewardedAd> on_done) {
    network_->load_full_screen(AdFormat::Rewarded, unit_id, std::move(on_done));
}

std::int64_t SimulatedAdService::now_ms() const { return network_->scheduler().now_ms(); }
// The scheduler is called without taking the network's mutex here, so a callback that runs during
// the call can still use the locking methods below.
std::size_t SimulatedAdService::advance(std::int64_t ms) { return network_->scheduler().advance(ms); }
std::size_t SimulatedAdService::run_until_idle() { return network_->scheduler().run_until_idle(); }
std::size_t SimulatedAdService::deliver() { return network_->scheduler().deliver(); }
std::size_t SimulatedAdService::pending() const { return network_->scheduler().pending(); }
std::thread::id SimulatedAdService::service_thread() const { return network_->scheduler().thread_id(); }

void SimulatedAdService::script_init(std::int64_t delay_ms, std::optional<std::string> failure) {
    // Delay and failure change under one lock, so code reading them under the same mutex sees a
    // matching pair. Passing no failure clears one scripted earlier.
    std::lock_guard lock(network_->mutex_);
    network_->init_delay_ms_ = delay_ms;
    network_->init_failure_ = std::move(failure);
}

void SimulatedAdService::set_load_before_init(LoadBeforeInit rule) {
    std::lock_guard lock(network_->mutex_);
    network_->load_before_init_ = rule;
}

void SimulatedAdService::script_loads(AdFormat format, std::vector<LoadOutcome> outcomes) {
    std::lock_guard lock(network_->mutex_);
    // operator[] creates the queue on first use. Outcomes join at the back: calls with {A, B} and
    // then {C} leave the queue as A, B, C, and an empty list adds nothing.
    auto& queue = network_->format_loads_[format];
    for (auto& outcome : outcomes) queue.push_back(std::move(outcome));
}

void SimulatedAdService::script_loads(const std::string& unit_id, std::vector<LoadOutcome> outcomes) {
    std::lock_guard lock(network_->mutex_);
    auto& queue = network_->unit_loads_[unit_id];
    for (auto& outcome : outcomes) queue.push_back(std::move(outcome));
}

// Replaces the single fallback and leaves outcomes already queued by script_loads() in place.
void SimulatedAdService::set_default_load(LoadOutcome outcome) {
    std::lock_guard lock(network_->mutex_);
    network_->default_load_ = std::move(outcome);
}

void SimulatedAdService::script_shows(AdFormat format, std::vector<AdScript> scripts) {
    std::lock_guard lock(network_->mutex_);
    // Show scripts have queues of their own, so adding to them leaves the load outcomes for the
    // same format untouched.
    auto& queue = network_->format_scripts_[format];
    for (auto& script : scripts) queue.push_back(std::move(script));
}

void SimulatedAdService::script_shows(const std::string& unit_id, std::vector<AdScript> scripts) {
    std::lock_guard lock(network_->mutex_);
    auto& queue = network_->unit_scripts_[unit_id];
    for (auto& script : scripts) queue.push_back(std::move(script));
}

void SimulatedAdService::set_default_show_script(AdScript script) {
    std::lock_guard lock(network_->mutex_);
    network_->default_show_script_ = std::move(script);
}

void SimulatedAdService::set_default_banner_script(AdScript script) {
    std::lock_guard lock(network_->mutex_);
    network_->default_banner_script_ = std::move(script);
}

void SimulatedAdService::set_can_show_after_failed_show(bool on) {
    std::lock_guard lock(network_->mutex_);
    network_->can_show_after_failed_show_ = on;
}

// A single network-wide flag, separate from the mark the overload below puts on one ad: switching
// this off does not clear such a mark.
void SimulatedAdService::force_cannot_show(bool on) {
    std::lock_guard lock(network_->mutex_);
    network_->unshowable_forced_ = on;
}

void SimulatedAdService::force_cannot_show(AdId ad, bool on) {
    // The network keeps only weak references, so an unknown id and an ad that nobody holds any
    // more both leave this null and the call does nothing. The strong reference keeps the ad alive
    // for the call, which is made after the network's mutex is released.
    std::shared_ptr<SimulatedAd> target;
    {
        std::lock_guard lock(network_->mutex_);
        if (auto it = network_->entries_.find(ad); it != network_->entries_.end())
            target = it->second.ad.lock();
    }
    if (target) target->force_unshowable(on);
}

void SimulatedAdService::inject(AdId ad, AdStep step, std::int64_t delay_ms) {
    // Whichever reference can be locked decides which kind of object gets the step. A destroyed ad
    // or view is still reachable while someone owns it, and the final true passed to play() marks
    // the step as late, which is what lets a destroyed view's handlers run.
    std::shared_ptr<SimulatedAd> full_screen;
    std::shared_ptr<SimulatedBannerView> banner;
    {
        std::lock_guard lock(network_->mutex_);
        if (auto it = network_->entries_.find(ad); it != network_->entries_.end()) {
            full_screen = it->second.ad.lock();
            banner = it->second.banner.lock();
        }
    }
    // The wait is set by delay_ms alone. A step carrying 500 injected with delay_ms 200 is handed
    // on with 0 in the step and 200 as the delay.
    step.delay_ms = 0;
    if (full_screen) network_->play(full_screen, {step}, delay_ms, true);
    if (banner) network_->play(banner, {step}, delay_ms, true);
}

int SimulatedAdService::init_calls() const {
    std::lock_guard lock(network_->mutex_);
    return network_->init_calls_;
}

bool SimulatedAdService::initialized() const {
    std::lock_guard lock(network_->mutex_);
    // Every state other than Ready reads as false, so a false result alone does not tell a start
    // still to come from a failed one.
    return network_->init_state_ == SimulatedAdNetwork::InitState::Ready;
}

int SimulatedAdService::load_count(AdFormat format) const {
    std::lock_guard lock(network_->mutex_);
    // find() is used because operator[] would insert a key during a query; a format with no entry
    // counts as 0.
    auto it = network_->format_load_counts_.find(format);
    return it == network_->format_load_counts_.end() ? 0 : it->second;
}

int SimulatedAdService::load_count(const std::string& unit_id) const {
    std::lock_guard lock(network_->mutex_);
    auto it = network_->unit_load_counts_.find(unit_id);
    return it == network_->unit_load_counts_.end() ? 0 : it->second;
}

int SimulatedAdService::show_count() const {
    std::lock_guard lock(network_->mutex_);
    return network_->show_count_;
}

int SimulatedAdService::destroy_count() const {
    std::lock_guard lock(network_->mutex_);
    return network_->destroy_count_;
}

// The lock is held for the whole copy, so the records belong to one moment. Destroyed ads are not
// filtered out here; live_ads() does that.
std::vector<AdRecord> SimulatedAdService::ads() const {
    std::lock_guard lock(network_->mutex_);
    std::vector<AdRecord> out;
    for (const auto& [id, entry] : network_->entries_)
        if (entry.record.format != AdFormat::Banner) out.push_back(entry.record);
    return out;
}

std::vector<AdRecord> SimulatedAdService::banners() const {
    std::lock_guard lock(network_->mutex_);
    std::vector<AdRecord> out;
    for (const auto& [id, entry] : network_->entries_)
        if (entry.record.format == AdFormat::Banner) out.push_back(entry.record);
    return out;
}

// Takes no lock itself because ads() already locks while copying. Three records with one destroyed
// add up to 1 + 0 + 1 = 2.
int SimulatedAdService::live_ads() const {
    int live = 0;
    for (const auto& record : ads()) live += record.destroyed ? 0 : 1;
    return live;
}

int SimulatedAdService::live_banners() const {
    int live = 0;
    for (const auto& record : banners()) live += record.destroyed ? 0 : 1;
    return live;
}

// An ad from another kind of service fails the cast and gives no id. Only the type is tested, not
// which service made the ad.
std::optional<AdId> SimulatedAdService::id_of(const FullScreenAd& ad) const {
    if (auto simulated = dynamic_cast<const SimulatedAd*>(&ad)) return simulated->id();
    return std::nullopt;
}

std::optional<AdId> SimulatedAdService::id_of(const BannerView& banner) const {
    if (auto simulated = dynamic_cast<const SimulatedBannerView*>(&banner)) return simulated->id();
    return std::nullopt;
}

// Calls and callbacks are copied under separate locks, so an event may land between reading one
// list and the other.
std::vector<AdTrace> SimulatedAdService::calls() const {
    std::lock_guard lock(network_->mutex_);
    return network_->calls_;
}

std::vector<AdTrace> SimulatedAdService::callbacks() const {
    std::lock_guard lock(network_->mutex_);
    return network_->callbacks_;
}

}  // namespace engine
