/*
 * Sends each log line to the registered captures and then, while the console is on, to a spdlog
 * logger on stderr. Captures add and remove themselves in one shared hub, whose mutex guards the
 * list, while each capture guards its own lines with a second mutex. Writing takes the hub's lock
 * before the capture's, and no method here takes them the other way round, an order that must be
 * kept to avoid deadlock.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace engine {

std::string_view to_string(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "info";
}

namespace {

struct LogHub {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    std::atomic<bool> console{true};
    std::shared_ptr<spdlog::logger> logger;

    LogHub() {
        // The _mt sink does its own locking, which write() relies on because it logs after
        // releasing the hub's mutex.
        logger = std::make_shared<spdlog::logger>("arena", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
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

void write(LogLevel level, std::string_view text) {
    LogHub& h = hub();
    {
        std::lock_guard lock(h.mutex);
        // Recording under the hub's lock makes a capture's destructor wait, so a capture cannot
        // vanish in the middle of this loop.
        for (LogCapture* capture : h.captures) capture->record(level, text);
    }
    // Relaxed order is enough, since the flag guards no other data.
    if (!h.console.load(std::memory_order_relaxed)) return;
    switch (level) {
        // The text goes in as an argument, not as the format string, so braces in a message print
        // as they are.
        case LogLevel::Info: h.logger->info("{}", text); break;
        case LogLevel::Warning: h.logger->warn("{}", text); break;
        case LogLevel::Error: h.logger->error("{}", text); break;
    }
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

void set_console(bool on) { hub().console.store(on); }
bool console() { return hub().console.load(); }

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

void LogCapture::record(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    // The text is copied because the view may point at a buffer that ends with the call, such as
    // an exception's message.
    lines_.push_back({level, std::string(text)});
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

}  // namespace engine
