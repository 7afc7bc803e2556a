#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class AdFormat { Banner, Interstitial, AppOpen, Rewarded };

std::string_view to_string(AdFormat format);

// Targeting and extras would live here; the placements always send an empty request.
struct AdRequest {};

// Error codes the ad service reports. Scripted errors may carry any code.
namespace ad_error_code {
inline constexpr int internal = 0;
inline constexpr int invalid_request = 1;
inline constexpr int network = 2;
inline constexpr int no_fill = 3;
inline constexpr int not_initialized = 4;
inline constexpr int not_ready = 5;
}  // namespace ad_error_code

struct AdError {
    int code = ad_error_code::internal;
    std::string message;

    // One line for logs: "Ad error 3: No fill".
    std::string to_text() const;
    bool operator==(const AdError&) const = default;
};

// What one impression earned. The value is in millionths of the currency unit, so revenue
// adds up exactly in integers.
struct AdValue {
    std::int64_t value = 0;
    std::string currency;
    bool operator==(const AdValue&) const = default;
};

struct Reward {
    std::string type;
    double amount = 0.0;
    bool operator==(const Reward&) const = default;
};

// The answer to initialise: ready, or not with a reason.
struct AdInitStatus {
    bool ready = true;
    std::string message;
};

// The standard banner is 320 x 50 density-independent pixels.
enum class BannerSize { Standard };
enum class BannerPosition { Top, Bottom };

}  // namespace engine
