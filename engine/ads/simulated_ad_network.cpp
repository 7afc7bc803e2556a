#include "engine/ads/simulated_ad_network.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/ads/simulated_ad.h"
#include "engine/ads/simulated_banner_view.h"
#include "engine/core/guard.h"

namespace engine {

namespace {

// Takes the oldest value queued for key, or nullopt when the key is missing or its queue is used
// up. find() keeps a lookup from adding an empty queue.
template <class Key, class Value>
std::optional<Value> pop_front(std::map<Key, std::deque<Value>>& queues, const Key& key) {
    auto it = queues.find(key);
    if (it == queues.end() || it->second.empty()) return std::nullopt;
    Value value = std::move(it->second.front());
    it->second.pop_front();
    return value;
}

}  // namespace

// init_delay_ms_ and default_load_ are editable copies for scripted mode; demo mode reads the
// const options_ instead.
SimulatedAdNetwork::SimulatedAdNetwork(const SimulatedAdOptions& options)
    : options_(options),
      init_delay_ms_(options.init_delay_ms),
      default_load_(LoadOutcome::success(options.load_latency_ms)),
      default_show_script_(demo_show_script(options.watch_ms)),
      default_banner_script_(demo_banner_script()),
      scheduler_(options.clock, options.delivery) {}

void SimulatedAdNetwork::trace(std::vector<AdTrace>& into, std::string_view name, AdFormat format,
                               const std::string& unit_id, AdId id) {
    // Halving at the limit keeps the newest traces at a cost spread over many calls.
    if (options_.trace_limit > 0 && into.size() >= options_.trace_limit)
        into.erase(into.begin(), into.begin() + static_cast<std::ptrdiff_t>(into.size() / 2));
    into.push_back(
        AdTrace{std::string(name), format, unit_id, id, scheduler_.now_ms(), std::this_thread::get_id()});
}

void SimulatedAdNetwork::note_call(std::string_view name, AdFormat format, const std::string& unit_id,
                                   AdId id) {
    std::lock_guard lock(mutex_);
    trace(calls_, name, format, unit_id, id);
}

void SimulatedAdNetwork::note_callback(std::string_view name, AdFormat format, const std::string& unit_id,
                                       AdId id) {
    std::lock_guard lock(mutex_);
    trace(callbacks_, name, format, unit_id, id);
}

bool SimulatedAdNetwork::unshowable_forced() const {
    std::lock_guard lock(mutex_);
    return unshowable_forced_;
}

// The first call moves NotStarted to Pending and posts one completion. Calls made while Pending
// just join init_waiters_.
void SimulatedAdNetwork::initialize(AdService::InitCallback on_done) {
    std::int64_t delay = 0;
    std::optional<std::string> failure;
    {
        std::lock_guard lock(mutex_);
        ++init_calls_;
        trace(calls_, "initialize", AdFormat::Banner, {}, 0);
        if (init_state_ != InitState::Ready) {
            init_waiters_.push_back(std::move(on_done));
            if (init_state_ == InitState::Pending) return;
            init_state_ = InitState::Pending;
            if (options_.mode == AdSimMode::Scripted) {
                delay = init_delay_ms_;
                failure = init_failure_;
            } else {
                delay = options_.init_delay_ms;
            }
            // A moved-from std::function has an unspecified value; clearing it lets the test below
            // tell a queued caller from one that found the network ready.
            on_done = nullptr;
        }
    }
    if (on_done) {
        // Already up: this caller still gets its own completion, asynchronously as ever.
        scheduler_.post(0, [this, on_done = std::move(on_done)] {
            note_callback("initialize", AdFormat::Banner, {}, 0);
            guarded([&] { on_done(AdInitStatus{true, "Simulated ad network ready"}); });
        });
        return;
    }
    scheduler_.post(delay, [this, failure = std::move(failure)] { complete_init(failure); });
}

// A failure returns the state to NotStarted, so a later initialize() can try again. Waiters are
// swapped out under the lock and called after it, so a waiter that calls initialize() cannot alter
// the list being walked.
void SimulatedAdNetwork::complete_init(std::optional<std::string> failure) {
    std::vector<AdService::InitCallback> waiters;
    {
        std::lock_guard lock(mutex_);
        // A load may have set Ready while this task was waiting; that state is then kept, even if
        // the start-up failed.
        if (init_state_ == InitState::Pending)
            init_state_ = failure ? InitState::NotStarted : InitState::Ready;
        waiters.swap(init_waiters_);
    }
    const AdInitStatus status =
        failure ? AdInitStatus{false, *failure} : AdInitStatus{true, "Simulated ad network ready"};
    for (auto& waiter : waiters) {
        note_callback("initialize", AdFormat::Banner, {}, 0);
        if (waiter) guarded([&] { waiter(status); });
    }
}

// Loads are counted first, so refused ones show in the counts too. In scripted mode a unit's queue
// goes before its format's: with outcome A queued for the unit and B for the format, three loads
// of that unit get A, B and the default.
LoadOutcome SimulatedAdNetwork::admit_load(AdFormat format, const std::string& unit_id) {
    ++unit_load_counts_[unit_id];
    ++format_load_counts_[format];
    if (options_.mode == AdSimMode::Demo) {
        if (init_state_ == InitState::NotStarted) init_state_ = InitState::Ready;
        return LoadOutcome::success(options_.load_latency_ms);
    }
    if (init_state_ != InitState::Ready) {
        // Returning here leaves the queues untouched, so a scripted outcome waits for a load that
        // is admitted.
        if (load_before_init_ == LoadBeforeInit::Error)
            return LoadOutcome::failure(ad_error_code::not_initialized,
                                        "The ad service is not initialised yet");
        init_state_ = InitState::Ready;
    }
    if (auto outcome = pop_front(unit_loads_, unit_id)) return *outcome;
    if (auto outcome = pop_front(format_loads_, format)) return *outcome;
    return default_load_;
}

// Needs mutex_ held. Callers ask only once a show or banner load is going ahead, so a refused show
// or failed load uses up no script.
AdScript SimulatedAdNetwork::take_script(AdFormat format, const std::string& unit_id,
                                         const AdScript& fallback) {
    if (options_.mode == AdSimMode::Demo) return fallback;
    if (auto script = pop_front(unit_scripts_, unit_id)) return *script;
    if (auto script = pop_front(format_scripts_, format)) return *script;
    return fallback;
}

// Runs when a success is delivered, not when the load is requested, so a failed load takes no id.
// It locks mutex_ itself. Id 7 gives the response text sim-000007.
std::shared_ptr<SimulatedAd> SimulatedAdNetwork::make_ad(AdFormat format, const std::string& unit_id) {
    std::lock_guard lock(mutex_);
    const AdId id = next_id_++;
    auto ad =
        std::make_shared<SimulatedAd>(weak_from_this(), id, format, unit_id,
                                      fmt::format("simulated network | {} | unit {} | response sim-{:06d}",
                                                  to_string(format), unit_id, id));
    Entry entry;
    entry.record = AdRecord{id, format, unit_id, 1, 0, false};
    entry.ad = ad;
    entries_.emplace(id, std::move(entry));
    return ad;
}

void SimulatedAdNetwork::load_full_screen(AdFormat format, const std::string& unit_id,
                                          FullScreenDone on_done) {
    LoadOutcome outcome;
    {
        std::lock_guard lock(mutex_);
        trace(calls_, "load", format, unit_id, 0);
        outcome = admit_load(format, unit_id);
    }
    if (outcome.kind == LoadOutcome::Kind::Hang) return;

    // A duplicated success hands over the same ad twice, as a misbehaving network would.
    auto made = std::make_shared<std::shared_ptr<SimulatedAd>>();
    // Success passes an ad, Error an error and Empty neither. Both posted copies share made, so
    // the first to run creates the ad and the other finds it.
    auto deliver = [this, format, unit_id, outcome, made, on_done = std::move(on_done)] {
        std::optional<AdError> error;
        if (outcome.kind == LoadOutcome::Kind::Success && !*made) *made = make_ad(format, unit_id);
        if (outcome.kind == LoadOutcome::Kind::Error) error = outcome.error;
        std::shared_ptr<SimulatedAd> ad = outcome.kind == LoadOutcome::Kind::Success ? *made : nullptr;
        note_callback("load", format, unit_id, ad ? ad->id() : 0);
        if (on_done) guarded([&] { on_done(ad, error); });
    };
    // Posted first because the next line moves deliver away. With a latency of 300 and a gap of
    // 50, the callbacks are due at 300 and 350 ms.
    if (outcome.duplicate) scheduler_.post(outcome.latency_ms + outcome.duplicate_gap_ms, deliver);
    scheduler_.post(outcome.latency_ms, std::move(deliver));
}

std::shared_ptr<SimulatedBannerView> SimulatedAdNetwork::create_banner(const std::string& unit_id,
                                                                       BannerSize size,
                                                                       BannerPosition position) {
    std::lock_guard lock(mutex_);
    const AdId id = next_id_++;
    auto banner = std::make_shared<SimulatedBannerView>(weak_from_this(), id, unit_id, size, position);
    Entry entry;
    entry.record = AdRecord{id, AdFormat::Banner, unit_id, 0, 0, false};
    entry.banner = banner;
    entries_.emplace(id, std::move(entry));
    trace(calls_, "create_banner", AdFormat::Banner, unit_id, id);
    return banner;
}

void SimulatedAdNetwork::load_banner(const std::shared_ptr<SimulatedBannerView>& banner) {
    LoadOutcome outcome;
    AdScript script;
    {
        std::lock_guard lock(mutex_);
        trace(calls_, "load", AdFormat::Banner, banner->unit_id(), banner->id());
        if (auto it = entries_.find(banner->id()); it != entries_.end()) ++it->second.record.loads;
        outcome = admit_load(AdFormat::Banner, banner->unit_id());
        if (outcome.kind == LoadOutcome::Kind::Success)
            script = take_script(AdFormat::Banner, banner->unit_id(), default_banner_script_);
    }
    AdStep result;
    switch (outcome.kind) {
        case LoadOutcome::Kind::Success:
            result = AdStep::loaded();
            break;
        case LoadOutcome::Kind::Error:
            result = AdStep::load_failed(outcome.error.code, outcome.error.message);
            break;
        // A banner has no completion to leave empty: both mean it never hears back.
        case LoadOutcome::Kind::Empty:
        case LoadOutcome::Kind::Hang:
            return;
    }
    auto fire = [banner, result] { banner->fire(result, false); };
    scheduler_.post(outcome.latency_ms, fire);
    // The script's time starts at the load's latency, so its delays count from the loaded event. A
    // duplicate repeats just the result, not the script.
    if (outcome.kind == LoadOutcome::Kind::Success) play(banner, script, outcome.latency_ms, false);
    if (outcome.duplicate) scheduler_.post(outcome.latency_ms + outcome.duplicate_gap_ms, fire);
}

void SimulatedAdNetwork::show(const std::shared_ptr<SimulatedAd>& ad, RewardedAd::RewardHandler on_reward) {
    {
        std::lock_guard lock(mutex_);
        ++show_count_;
        if (auto it = entries_.find(ad->id()); it != entries_.end()) ++it->second.record.shows;
        trace(calls_, "show", ad->format(), ad->unit_id(), ad->id());
    }
    if (ad->destroyed()) return;
    // begin_show() reads the network's forced flag, which locks mutex_, so the block above must
    // have ended. The refusal is posted directly, not through play(), which could make the ad
    // showable again while its earlier show is still running.
    if (!ad->begin_show(on_reward)) {
        const AdStep refusal =
            AdStep::failed_to_open(ad_error_code::not_ready, "The ad is not ready to be shown");
        scheduler_.post(0, [ad, refusal] { ad->fire(refusal, false); });
        return;
    }
    AdScript script;
    {
        std::lock_guard lock(mutex_);
        script = take_script(ad->format(), ad->unit_id(), default_show_script_);
    }
    play(ad, script, 0, false);
}

// The entry is marked, not erased, so its record outlives the ad.
void SimulatedAdNetwork::note_destroyed(AdId id, AdFormat format, const std::string& unit_id) {
    std::lock_guard lock(mutex_);
    ++destroy_count_;
    if (auto it = entries_.find(id); it != entries_.end()) it->second.record.destroyed = true;
    trace(calls_, "destroy", format, unit_id, id);
}

// Delays add up and a negative one counts as 0: from a start of 300, delays of 0, 100 and 400 give
// 300, 400 and 800 ms. The steps are all queued at once and keep the ad alive; after a destroy,
// fire() drops those that are not late.
void SimulatedAdNetwork::play(const std::shared_ptr<SimulatedAd>& ad, const AdScript& script,
                              std::int64_t start_ms, bool late) {
    std::int64_t at = start_ms;
    for (const AdStep& step : script) {
        at += std::max<std::int64_t>(step.delay_ms, 0);
        scheduler_.post(at, [this, ad, step, late] {
            // A failed show leaves the ad usable again unless a test says otherwise; checked
            // when the failure arrives, as a placement would see it.
            if (!late && step.kind == AdStep::Kind::FailedToOpen) {
                bool again = false;
                {
                    std::lock_guard lock(mutex_);
                    again = can_show_after_failed_show_;
                }
                // Done before the handler runs, so a placement that retries from its failure
                // handler can claim the ad.
                if (again) ad->allow_show_again();
            }
            ad->fire(step, late);
        });
    }
}

// Uses the same running total as for ads; a banner has no show claim to give back on failure.
void SimulatedAdNetwork::play(const std::shared_ptr<SimulatedBannerView>& banner, const AdScript& script,
                              std::int64_t start_ms, bool late) {
    std::int64_t at = start_ms;
    for (const AdStep& step : script) {
        at += std::max<std::int64_t>(step.delay_ms, 0);
        scheduler_.post(at, [banner, step, late] { banner->fire(step, late); });
    }
}

}  // namespace engine
