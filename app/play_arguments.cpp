#include "app/play_arguments.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace arena_app {

std::optional<std::string> parse_seconds(std::string_view text, double& seconds) {
    const auto bad = [&] {
        return fmt::format("--seconds must be a number of seconds above 0 and at most {:g}, not '{}'",
                           kMaxSeconds, text);
    };
    double value = 0.0;
    const char* end = text.data() + text.size();
    // from_chars reads no sign of its own but '-', no "inf" or "nan" we want, and no spaces.
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || at != end) return bad();
    if (!std::isfinite(value) || !(value > 0.0) || value > kMaxSeconds) return bad();
    seconds = value;
    return std::nullopt;
}

std::optional<std::string> parse_seed(std::string_view text, std::uint64_t& seed) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // Digits only: from_chars on an unsigned type refuses a sign, and reports a value past
    // 2^64-1 instead of wrapping it.
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || at != end) {
        return fmt::format("--seed must be a whole number from 0 to {}, not '{}'",
                           std::numeric_limits<std::uint64_t>::max(), text);
    }
    seed = value;
    return std::nullopt;
}

std::optional<std::string> check_scene(std::string_view scene, std::string_view game,
                                       const std::vector<std::string>& scenes) {
    if (std::find(scenes.begin(), scenes.end(), scene) != scenes.end()) return std::nullopt;
    return fmt::format("--scene must name a scene of {}, not '{}' (its scenes: {})", game, scene,
                       fmt::join(scenes, ", "));
}

}  // namespace arena_app
