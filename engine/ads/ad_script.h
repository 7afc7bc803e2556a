#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_types.h"

namespace engine {

// How the simulated network answers one load.
struct LoadOutcome {
    enum class Kind {
        Success,  // an ad after the latency
        Error,    // the error after the latency
        Empty,    // neither an ad nor an error
        Hang,     // never completes
    };

    Kind kind = Kind::Success;
    std::int64_t latency_ms = 0;
    AdError error;
    // A completion delivered twice, the second time this long after the first.
    bool duplicate = false;
    std::int64_t duplicate_gap_ms = 0;

    static LoadOutcome success(std::int64_t latency_ms = 0);
    static LoadOutcome failure(int code, std::string message, std::int64_t latency_ms = 0);
    static LoadOutcome empty(std::int64_t latency_ms = 0);
    static LoadOutcome hang();
    LoadOutcome twice(std::int64_t gap_ms = 0) const;
};

// One event of an ad's life, after a delay counted from the previous step of its script (or
// from the show, the banner's load, or the injection).
struct AdStep {
    enum class Kind {
        Loaded,      // banners only
        LoadFailed,  // banners only
        Opened,
        Impression,
        Paid,
        Reward,  // full-screen only; calls the show's reward handler
        Clicked,
        Closed,
        FailedToOpen,  // full-screen only
    };

    Kind kind = Kind::Opened;
    std::int64_t delay_ms = 0;
    AdValue value;
    Reward reward;
    AdError error;

    static AdStep loaded(std::int64_t delay_ms = 0);
    static AdStep load_failed(int code, std::string message, std::int64_t delay_ms = 0);
    static AdStep opened(std::int64_t delay_ms = 0);
    static AdStep impression(std::int64_t delay_ms = 0);
    static AdStep paid(std::int64_t value, std::string currency, std::int64_t delay_ms = 0);
    static AdStep reward_earned(std::string type, double amount, std::int64_t delay_ms = 0);
    static AdStep clicked(std::int64_t delay_ms = 0);
    static AdStep closed(std::int64_t delay_ms = 0);
    static AdStep failed_to_open(int code, std::string message, std::int64_t delay_ms = 0);
};

std::string_view to_string(AdStep::Kind kind);

// Ordered steps played by one show of a full-screen ad, or after a banner's successful load.
using AdScript = std::vector<AdStep>;

// A watched ad: it opens and pays at once, then rewards once and closes after watch_ms.
AdScript demo_show_script(std::int64_t watch_ms);
// A loaded banner counts an impression and pays.
AdScript demo_banner_script();

}  // namespace engine
