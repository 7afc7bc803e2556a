#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace engine {

std::string_view to_string(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

namespace {

struct LogHub {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    std::vector<LogTally*> tallies;
    std::atomic<bool> console{true};
    std::atomic<bool> game_console{true};
    std::shared_ptr<spdlog::logger> logger;

    LogHub() {
        logger = std::make_shared<spdlog::logger>("arena",
                                                  std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        logger->set_pattern("[%l] %v");
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::warn);
    }
};

LogHub& hub() {
    // Built on first use, so code that logs during static initialisation finds it ready; the
    // language makes that first construction thread-safe.
    static LogHub instance;
    return instance;
}

}  // namespace

namespace log {

void write(LogLevel level, std::string_view text, LogSource source) {
    LogHub& h = hub();
    {
        std::lock_guard lock(h.mutex);
        for (LogCapture* capture : h.captures) capture->record(level, text, source);
        for (LogTally* tally : h.tallies) tally->record(level, source);
    }
    if (!h.console.load(std::memory_order_relaxed)) return;
    if (source == LogSource::Game && !h.game_console.load(std::memory_order_relaxed)) return;
    switch (level) {
        case LogLevel::Info:
            h.logger->info("{}", text);
            break;
        case LogLevel::Warning:
            h.logger->warn("{}", text);
            break;
        case LogLevel::Error:
            h.logger->error("{}", text);
            break;
    }
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }
void engine_info(std::string_view text) { write(LogLevel::Info, text, LogSource::Engine); }
void engine_warning(std::string_view text) { write(LogLevel::Warning, text, LogSource::Engine); }
void engine_error(std::string_view text) { write(LogLevel::Error, text, LogSource::Engine); }

void set_console(bool on) { hub().console.store(on); }
bool console() { return hub().console.load(); }
void set_game_console(bool on) { hub().game_console.store(on); }
bool game_console() { return hub().game_console.load(); }

}  // namespace log

LogCapture::LogCapture() {
    std::lock_guard lock(hub().mutex);
    // The hub keeps this address, so the capture must stay in place until its destructor removes
    // it.
    hub().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(hub().mutex);
    auto& list = hub().captures;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void LogCapture::record(LogLevel level, std::string_view text, LogSource source) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text), source});
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    // A copy, so the caller can go through it while other threads keep logging.
    return lines_;
}

std::vector<std::string> LogCapture::texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& line : lines_) out.push_back(line.text);
    return out;
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.level == level) out.push_back(line.text);
    return out;
}

// Matches whole lines, not parts of them. count() takes the lock, so taking it here as well would
// lock the mutex twice.
bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

std::size_t LogCapture::count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

bool LogCapture::empty() const {
    std::lock_guard lock(mutex_);
    return lines_.empty();
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

LogTally::LogTally() {
    std::lock_guard lock(hub().mutex);
    hub().tallies.push_back(this);
}

LogTally::~LogTally() {
    std::lock_guard lock(hub().mutex);
    auto& list = hub().tallies;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void LogTally::record(LogLevel level, LogSource source) {
    counts_[static_cast<std::size_t>(level)][static_cast<std::size_t>(source)].fetch_add(
        1, std::memory_order_relaxed);
}

std::size_t LogTally::count(LogLevel level, LogSource source) const {
    return counts_[static_cast<std::size_t>(level)][static_cast<std::size_t>(source)].load(
        std::memory_order_relaxed);
}

std::size_t LogTally::count(LogLevel level) const {
    return count(level, LogSource::Game) + count(level, LogSource::Engine);
}

std::size_t LogTally::lines() const {
    return count(LogLevel::Info) + count(LogLevel::Warning) + count(LogLevel::Error);
}

}  // namespace engine
