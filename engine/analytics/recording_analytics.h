#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/analytics/analytics_service.h"
#include "engine/core/errors.h"

namespace engine {

enum class AnalyticsEventKind { CustomUserId, Initialize, Progression, Design };

std::string_view to_string(AnalyticsEventKind kind);

// Where in the run an event was reported; filled by whoever wires the sink to the frame loop.
struct AnalyticsStamp {
    std::optional<std::int64_t> frame;
    std::optional<double> game_time;
};

struct AnalyticsEvent {
    AnalyticsEventKind kind = AnalyticsEventKind::Design;
    std::optional<ProgressionStatus> status;  // progression events
    std::string name;                         // event name; the new id for CustomUserId
    std::optional<float> value;               // design events
    std::string user_id;                      // the custom id in force; empty when none was set
    bool initialized = false;                 // whether the service was initialised before this call
    std::string error;                        // why an initialisation failed
    AnalyticsStamp stamp;
};

// initialize() failed as scripted.
class AnalyticsError : public Error {
public:
    using Error::Error;
};

// The local analytics sink: the runtime service and the test double. It records every call
// in order, including those made before initialize(), so tests can catch reports that come
// too early. Optionally it appends each event to a JSON-lines file (one object per line, keys
// in a fixed order) for demo runs. A call from a thread other than the game thread throws
// engine::Error.
class RecordingAnalytics final : public AnalyticsService {
public:
    // The constructing thread is taken as the game thread.
    RecordingAnalytics();
    ~RecordingAnalytics() override;

    void set_game_thread(std::thread::id id);
    void set_stamp_source(std::function<AnalyticsStamp()> source);
    // With a message, initialize() records the failure, throws AnalyticsError with it and
    // leaves the service uninitialised.
    void fail_initialization(std::optional<std::string> message);

    // Appends to the file from now on, creating it and its folder when missing. False (and a
    // warning logged) when it cannot be opened.
    bool export_to(const std::filesystem::path& file);
    void stop_export();

    void set_custom_user_id(const std::string& id) override;
    void initialize() override;
    void progression(ProgressionStatus status, const std::string& name) override;
    void design(const std::string& name, float value) override;

    std::vector<AnalyticsEvent> events() const;
    std::vector<AnalyticsEvent> events(AnalyticsEventKind kind) const;
    std::size_t size() const;
    bool initialized() const;
    std::string user_id() const;
    // Forgets the recorded events; the service's state (initialised, user id) stays.
    void clear();

    // The line written for an event. Floats keep their shortest text ("0.1", not its double).
    static nlohmann::ordered_json to_json(const AnalyticsEvent& event);

private:
    void check_thread() const;
    void record(AnalyticsEvent event);

    mutable std::mutex mutex_;
    std::thread::id game_thread_;
    std::function<AnalyticsStamp()> stamp_source_;
    std::optional<std::string> init_failure_;
    bool initialized_ = false;
    std::string user_id_;
    std::vector<AnalyticsEvent> events_;
    std::ofstream export_;
    std::filesystem::path export_path_;
    bool export_failed_ = false;
};

}  // namespace engine
