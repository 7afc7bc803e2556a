#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view to_string(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's log. Lines go out verbatim (UTF-8, rich-text tags kept) to the console sink
// and to every live LogCapture. Safe to call from any thread.
namespace log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// Console output on or off (the runner's --quiet turns it off). Captures are unaffected.
void set_console(bool on);
bool console();
}  // namespace log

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

    void record(LogLevel level, std::string_view text);

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
