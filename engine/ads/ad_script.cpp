/*
 * Builds the data that scripts the simulated ad network: how a load is answered and which events
 * follow. The factories fill only the fields their kind needs and leave the rest at their
 * defaults. The demo scripts chain such steps into an ordinary show or banner, and nothing here
 * runs or schedules them.
 */
#include "engine/ads/ad_script.h"

#include <utility>

namespace engine {

namespace {

// Shared base of the AdStep factories; those with a payload add it to the returned step.
AdStep step(AdStep::Kind kind, std::int64_t delay_ms) {
    AdStep s;
    s.kind = kind;
    s.delay_ms = delay_ms;
    return s;
}

// What the simulated network pays per impression, in millionths of a dollar.
constexpr std::int64_t demo_impression_value = 1250;

}  // namespace

LoadOutcome LoadOutcome::success(std::int64_t latency_ms) {
    LoadOutcome o;
    o.latency_ms = latency_ms;
    return o;
}

LoadOutcome LoadOutcome::failure(int code, std::string message, std::int64_t latency_ms) {
    LoadOutcome o;
    o.kind = Kind::Error;
    o.latency_ms = latency_ms;
    o.error = AdError{code, std::move(message)};
    return o;
}

// Carries no error, so only the kind tells it apart from a success.
LoadOutcome LoadOutcome::empty(std::int64_t latency_ms) {
    LoadOutcome o;
    o.kind = Kind::Empty;
    o.latency_ms = latency_ms;
    return o;
}

LoadOutcome LoadOutcome::hang() {
    LoadOutcome o;
    o.kind = Kind::Hang;
    return o;
}

// Changes a copy, so the original can be reused. success(200).twice(50) completes after 200 ms and
// again 50 ms later.
LoadOutcome LoadOutcome::twice(std::int64_t gap_ms) const {
    LoadOutcome o = *this;
    o.duplicate = true;
    o.duplicate_gap_ms = gap_ms;
    return o;
}

AdStep AdStep::loaded(std::int64_t delay_ms) { return step(Kind::Loaded, delay_ms); }

AdStep AdStep::load_failed(int code, std::string message, std::int64_t delay_ms) {
    AdStep s = step(Kind::LoadFailed, delay_ms);
    s.error = AdError{code, std::move(message)};
    return s;
}

AdStep AdStep::opened(std::int64_t delay_ms) { return step(Kind::Opened, delay_ms); }
AdStep AdStep::impression(std::int64_t delay_ms) { return step(Kind::Impression, delay_ms); }

// The amount is in millionths of the currency unit, so 1250 with USD is 0.00125 dollars.
AdStep AdStep::paid(std::int64_t value, std::string currency, std::int64_t delay_ms) {
    AdStep s = step(Kind::Paid, delay_ms);
    s.value = AdValue{value, std::move(currency)};
    return s;
}

AdStep AdStep::reward_earned(std::string type, double amount, std::int64_t delay_ms) {
    AdStep s = step(Kind::Reward, delay_ms);
    s.reward = Reward{std::move(type), amount};
    return s;
}

AdStep AdStep::clicked(std::int64_t delay_ms) { return step(Kind::Clicked, delay_ms); }
AdStep AdStep::closed(std::int64_t delay_ms) { return step(Kind::Closed, delay_ms); }

AdStep AdStep::failed_to_open(int code, std::string message, std::int64_t delay_ms) {
    AdStep s = step(Kind::FailedToOpen, delay_ms);
    s.error = AdError{code, std::move(message)};
    return s;
}

// The views point at string literals, so they stay valid for the whole program. A value outside
// the enum falls through to the last return.
std::string_view to_string(AdStep::Kind kind) {
    switch (kind) {
        case AdStep::Kind::Loaded:
            return "loaded";
        case AdStep::Kind::LoadFailed:
            return "load_failed";
        case AdStep::Kind::Opened:
            return "opened";
        case AdStep::Kind::Impression:
            return "impression";
        case AdStep::Kind::Paid:
            return "paid";
        case AdStep::Kind::Reward:
            return "reward";
        case AdStep::Kind::Clicked:
            return "clicked";
        case AdStep::Kind::Closed:
            return "closed";
        case AdStep::Kind::FailedToOpen:
            return "failed_to_open";
    }
    return "unknown";
}

// Each delay counts from the step before. With watch_ms at 5000, the first three steps come at 0,
// the reward at 5000, and the close, having no delay of its own, also at 5000.
AdScript demo_show_script(std::int64_t watch_ms) {
    return {AdStep::opened(), AdStep::impression(), AdStep::paid(demo_impression_value, "USD"),
            AdStep::reward_earned("coins", 1.0, watch_ms), AdStep::closed()};
}

// No opened or closed step: both events follow the load without delay, impression first.
AdScript demo_banner_script() { return {AdStep::impression(), AdStep::paid(demo_impression_value, "USD")}; }

}  // namespace engine
