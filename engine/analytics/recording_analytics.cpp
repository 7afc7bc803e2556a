#include "engine/analytics/recording_analytics.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {

// A float widened to double prints all the double's digits; going through the float's
// shortest text keeps the number a reader of the file expects.
double shortest_double(float value) {
    const std::string text = fmt::format("{}", value);
    // The widened value is the fallback, as from_chars leaves its output untouched when it cannot
    // parse. For 0.1f this starts as 0.10000000149011612 and the text "0.1" replaces it with 0.1.
    double out = static_cast<double>(value);
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

// An event of `kind` as the service stands; called under the service's lock.
AnalyticsEvent event_now(AnalyticsEventKind kind, const std::string& user_id, bool initialized) {
    AnalyticsEvent event;
    event.kind = kind;
    event.user_id = user_id;
    event.initialized = initialized;
    return event;
}

}  // namespace

std::string_view to_string(AnalyticsEventKind kind) {
    switch (kind) {
        case AnalyticsEventKind::CustomUserId:
            return "custom_user_id";
        case AnalyticsEventKind::Initialize:
            return "initialize";
        case AnalyticsEventKind::Progression:
            return "progression";
        case AnalyticsEventKind::Design:
            return "design";
    }
    return "unknown";
}

RecordingAnalytics::RecordingAnalytics() : game_thread_(std::this_thread::get_id()) {}

RecordingAnalytics::~RecordingAnalytics() = default;

void RecordingAnalytics::set_game_thread(std::thread::id id) {
    std::lock_guard lock(mutex_);
    game_thread_ = id;
}

void RecordingAnalytics::set_stamp_source(std::function<AnalyticsStamp()> source) {
    std::lock_guard lock(mutex_);
    stamp_source_ = std::move(source);
}

void RecordingAnalytics::fail_initialization(std::optional<std::string> message) {
    std::lock_guard lock(mutex_);
    // The message is not used up by a failure: initialize() keeps failing until this is called
    // again with no message.
    init_failure_ = std::move(message);
}

bool RecordingAnalytics::export_to(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    export_.close();
    export_.clear();
    export_failed_ = false;
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    export_.open(file, std::ios::out | std::ios::app | std::ios::binary);
    if (!export_) {
        log::engine_warning(fmt::format("Analytics export file {} could not be opened", file.string()));
        export_path_.clear();
        return false;
    }
    export_path_ = file;
    return true;
}

void RecordingAnalytics::stop_export() {
    std::lock_guard lock(mutex_);
    export_.close();
    export_path_.clear();
}

// Throws before the caller has changed or recorded anything. The lock ends with this method, so
// the caller can take it again.
void RecordingAnalytics::check_thread() const {
    std::lock_guard lock(mutex_);
    if (std::this_thread::get_id() != game_thread_)
        throw Error("AnalyticsService called off the game thread");
}

void RecordingAnalytics::record(AnalyticsEvent event) {
    std::function<AnalyticsStamp()> source;
    {
        std::lock_guard lock(mutex_);
        source = stamp_source_;
    }
    // The stamp source reads the frame loop; it is called without our lock held.
    if (source) event.stamp = source();

    std::lock_guard lock(mutex_);
    if (export_.is_open()) {
        export_ << to_json(event).dump() << '\n';
        export_.flush();
        if (!export_ && !export_failed_) {
            export_failed_ = true;
            log::engine_warning(fmt::format("Analytics export to {} failed", export_path_.string()));
        }
    }
    events_.push_back(std::move(event));
}

void RecordingAnalytics::set_custom_user_id(const std::string& id) {
    check_thread();
    AnalyticsEvent event;
    {
        std::lock_guard lock(mutex_);
        // Stored before the event is built, so the event already carries the new id as its user
        // id.
        user_id_ = id;
        event = event_now(AnalyticsEventKind::CustomUserId, user_id_, initialized_);
        event.name = id;
    }
    record(std::move(event));
}

void RecordingAnalytics::initialize() {
    check_thread();
    AnalyticsEvent event;
    std::optional<std::string> failure;
    {
        std::lock_guard lock(mutex_);
        // Built before initialized_ changes: the first successful call is recorded with false, a
        // second one with true.
        event = event_now(AnalyticsEventKind::Initialize, user_id_, initialized_);
        failure = init_failure_;
        if (failure)
            event.error = *failure;
        else
            initialized_ = true;
    }
    // The failure is recorded before it is thrown, so a failed attempt still appears among the
    // events. The copied message allows the throw to happen outside the lock.
    record(std::move(event));
    if (failure) throw AnalyticsError(*failure);
}

void RecordingAnalytics::progression(ProgressionStatus status, const std::string& name) {
    check_thread();
    AnalyticsEvent event;
    {
        std::lock_guard lock(mutex_);
        event = event_now(AnalyticsEventKind::Progression, user_id_, initialized_);
        event.status = status;
        event.name = name;
    }
    record(std::move(event));
}

void RecordingAnalytics::design(const std::string& name, float value) {
    check_thread();
    AnalyticsEvent event;
    {
        std::lock_guard lock(mutex_);
        event = event_now(AnalyticsEventKind::Design, user_id_, initialized_);
        event.name = name;
        event.value = value;
    }
    record(std::move(event));
}

std::vector<AnalyticsEvent> RecordingAnalytics::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<AnalyticsEvent> RecordingAnalytics::events(AnalyticsEventKind kind) const {
    std::lock_guard lock(mutex_);
    std::vector<AnalyticsEvent> out;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(out),
                 [&](const AnalyticsEvent& e) { return e.kind == kind; });
    return out;
}

std::size_t RecordingAnalytics::size() const {
    std::lock_guard lock(mutex_);
    return events_.size();
}

bool RecordingAnalytics::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

std::string RecordingAnalytics::user_id() const {
    std::lock_guard lock(mutex_);
    return user_id_;
}

void RecordingAnalytics::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

// ordered_json keeps insertion order, so the order of these assignments is the key order in the
// file. Unset optional values leave their key out: design("score", 0.1f) by user "u1" before
// initialisation, unstamped, gives
// {"kind":"design","name":"score","value":0.1,"user_id":"u1","initialized":false}.
nlohmann::ordered_json RecordingAnalytics::to_json(const AnalyticsEvent& event) {
    nlohmann::ordered_json out;
    out["kind"] = to_string(event.kind);
    if (event.status) out["status"] = to_string(*event.status);
    out["name"] = event.name;
    if (event.value) out["value"] = shortest_double(*event.value);
    out["user_id"] = event.user_id;
    out["initialized"] = event.initialized;
    if (!event.error.empty()) out["error"] = event.error;
    if (event.stamp.frame) out["frame"] = *event.stamp.frame;
    if (event.stamp.game_time) out["game_time"] = *event.stamp.game_time;
    return out;
}

}  // namespace engine
