#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arena_app {

// The longest run `--seconds` accepts: one day of play. Game code keeps its timers in single
// precision, which still resolves a 60 Hz frame at a day's worth of seconds.
inline constexpr double kMaxSeconds = 86400.0;

// Each reads the text of one option; nullopt when it is good, else the message that names what
// was wrong (without the program's name).
std::optional<std::string> parse_seconds(std::string_view text, double& seconds);
std::optional<std::string> parse_seed(std::string_view text, std::uint64_t& seed);
// A scene to start in must be one the game registers; the message lists them, since scene names
// differ from game to game.
std::optional<std::string> check_scene(std::string_view scene, std::string_view game,
                                       const std::vector<std::string>& scenes);

}  // namespace arena_app
