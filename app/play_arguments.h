#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace arena_app {

// The longest run `--seconds` accepts: one day of play. Game code keeps its timers in single
// precision, which still resolves a 60 Hz frame at a day's worth of seconds.
inline constexpr double kMaxSeconds = 86400.0;

// Each reads the text of one option; nullopt when it is good, else the message that names what
// was wrong (without the program's name).
std::optional<std::string> parse_seconds(std::string_view text, double& seconds);
std::optional<std::string> parse_seed(std::string_view text, std::uint64_t& seed);

}  // namespace arena_app
