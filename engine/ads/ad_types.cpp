/*
 * Turns ad formats and ad errors into short text.
 */
#include "engine/ads/ad_types.h"

#include <fmt/format.h>

namespace engine {

std::string_view to_string(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::AppOpen:
            return "app-open";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    // Reached when format holds no listed enumerator, such as a cast integer.
    return "unknown";
}

std::string AdError::to_text() const { return fmt::format("Ad error {}: {}", code, message); }

}  // namespace engine
