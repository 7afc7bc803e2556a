#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view to_string(LogLevel level);

// Who wrote a line: the games' own code, or the platform under it (the engine's modules and the
// runner). A quiet console drops the games' lines and keeps the platform's.
enum class LogSource { Game, Engine };

struct LogLine {
    LogLevel level;
    std::string text;
    LogSource source = LogSource::Game;
};

// The log. Lines go out verbatim (UTF-8, rich-text tags kept) to the console sink and to every
// live LogCapture and LogTally. Safe to call from any thread.
namespace log {
// The games' lines.
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
// The engine's own lines; only the engine's modules and the runner write these.
void engine_info(std::string_view text);
void engine_warning(std::string_view text);
void engine_error(std::string_view text);
void write(LogLevel level, std::string_view text, LogSource source = LogSource::Game);

// Console output on or off altogether (benchmarks, tools). Captures and tallies are unaffected.
void set_console(bool on);
bool console();
// The games' lines on the console or not (the runner's --quiet); the engine's lines still go out
// while the console is on, so a quiet run never hides a platform warning or error.
void set_game_console(bool on);
bool game_console();
}  // namespace log

// Counts the lines logged while it lives, by level and source, without keeping them: a run of any
// length costs it nothing more.
class LogTally {
public:
    LogTally();
    ~LogTally();
    LogTally(const LogTally&) = delete;
    LogTally& operator=(const LogTally&) = delete;

    std::size_t lines() const;
    std::size_t count(LogLevel level) const;
    std::size_t count(LogLevel level, LogSource source) const;

    void record(LogLevel level, LogSource source);

private:
    static constexpr std::size_t kLevels = 3;
    static constexpr std::size_t kSources = 2;
    std::atomic<std::size_t> counts_[kLevels][kSources] = {};
};

// Records every line logged while it lives; tests assert exact lines with it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    std::vector<std::string> texts() const;
    std::vector<std::string> texts(LogLevel level) const;
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    std::size_t count(std::string_view text) const;
    bool empty() const;
    void clear();

    void record(LogLevel level, std::string_view text, LogSource source = LogSource::Game);

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
