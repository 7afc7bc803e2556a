/*
 * Checks the in-memory analytics recorder and its JSON lines export. Every accepted call becomes
 * one event carrying the user id, initialized flag and stamp in force at that moment, and the
 * tests compare these with the calls made. State and record are separate: clearing the record
 * keeps the state, and stopping the export keeps the recording going. A refused call leaves no
 * event.
 */
#include "engine/analytics/recording_analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

using Kind = AnalyticsEventKind;

// The process id and test name keep parallel runs apart. Leftovers are deleted, but the folder is
// not created; that is up to the caller. Works only inside a running test, because it reads the
// current test's name.
std::filesystem::path scratch_dir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() /
               ("arena-analytics-" + std::to_string(::getpid()) + "-" + info->name());
    std::filesystem::remove_all(dir);
    return dir;
}

// Line ends are stripped, and a file that cannot be opened gives an empty list instead of an
// error.
std::vector<std::string> read_lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(RecordingAnalytics, RecordsEachCallWithTheStateInForceIncludingBeforeInitialise) {
    RecordingAnalytics analytics;
    analytics.progression(ProgressionStatus::Start, "Level_1");
    analytics.set_custom_user_id("player-7");
    analytics.design("Early", 1.0f);
    analytics.initialize();
    // Passed under the service's own name for the status, yet expected below as
    // ProgressionStatus::Complete.
    analytics.progression(AnalyticsService::Status::Complete, "Level_1");
    analytics.design("Score", 87.5f);

    struct Expect {
        Kind kind;
        std::optional<ProgressionStatus> status;
        std::string name;
        std::optional<float> value;
        std::string user;
        bool initialized;
    };
    // The order of setting and recording shows in two rows: the user id event already carries the
    // new id, while the initialize event still says false because the flag flips after it is
    // recorded.
    const std::vector<Expect> expected = {
        {Kind::Progression, ProgressionStatus::Start, "Level_1", std::nullopt, "", false},
        {Kind::CustomUserId, std::nullopt, "player-7", std::nullopt, "player-7", false},
        {Kind::Design, std::nullopt, "Early", 1.0f, "player-7", false},
        {Kind::Initialize, std::nullopt, "", std::nullopt, "player-7", false},
        {Kind::Progression, ProgressionStatus::Complete, "Level_1", std::nullopt, "player-7", true},
        {Kind::Design, std::nullopt, "Score", 87.5f, "player-7", true},
    };
    const auto events = analytics.events();
    // Has to be fatal, since the loop indexes both lists by the length of one.
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_EQ(events[i].status, expected[i].status);
        EXPECT_EQ(events[i].name, expected[i].name);
        EXPECT_EQ(events[i].value, expected[i].value);
        EXPECT_EQ(events[i].user_id, expected[i].user);
        EXPECT_EQ(events[i].initialized, expected[i].initialized);
        EXPECT_FALSE(events[i].stamp.frame.has_value()) << "no stamp source wired";
    }
    EXPECT_EQ(analytics.events(Kind::Design).size(), 2u);

    analytics.clear();
    EXPECT_EQ(analytics.size(), 0u);
    analytics.design("After", 2.0f);
    EXPECT_TRUE(analytics.events().at(0).initialized) << "clearing keeps the service's state";
    EXPECT_EQ(analytics.events().at(0).user_id, "player-7");
}

TEST(RecordingAnalytics, FailedInitialisationThrowsAndLeavesTheServiceUninitialised) {
    RecordingAnalytics analytics;
    analytics.fail_initialization("consent missing");
    EXPECT_THROW(analytics.initialize(), AnalyticsError);
    EXPECT_FALSE(analytics.initialized());
    analytics.design("Score", 3.0f);
    // The failed attempt is itself an event, with the reason in error, and the design call after
    // it is still recorded.
    const auto events = analytics.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].error, "consent missing");
    EXPECT_FALSE(events[1].initialized);

    // An empty optional takes the scripted failure away, so the same object can initialize after
    // all.
    analytics.fail_initialization(std::nullopt);
    analytics.initialize();
    EXPECT_TRUE(analytics.initialized());
}

TEST(RecordingAnalytics, CallsOffTheGameThreadAreRefused) {
    RecordingAnalytics analytics;
    bool refused = false;
    std::thread other([&] {
        // Caught within the thread, because an exception leaving a std::thread function ends the
        // whole process.
        try {
            analytics.progression(ProgressionStatus::Fail, "Level_2");
        } catch (const Error&) {
            refused = true;
        }
    });
    // Joining first makes the plain bool valid to read here.
    other.join();
    EXPECT_TRUE(refused);
    // The refusal comes before the recording, so nothing is left behind.
    EXPECT_EQ(analytics.size(), 0u);
}

TEST(RecordingAnalytics, ExportAppendsOneOrderedJsonObjectPerEvent) {
    const auto dir = scratch_dir();
    const auto file = dir / "nested" / "analytics.jsonl";
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the line is on disk before the
    // export opens the file. It must survive, which shows that the export appends.
    std::ofstream(file) << "{\"kind\":\"from an earlier run\"}\n";

    RecordingAnalytics analytics;
    std::int64_t frame = 3;
    // Captures frame by reference and is asked for each event, so the design event gets 3 and the
    // later ones get 4.
    analytics.set_stamp_source([&] { return AnalyticsStamp{frame, 0.5}; });
    ASSERT_TRUE(analytics.export_to(file));
    // A float has to be written in its short form, 0.1, and not with the digits that widening it
    // to double would show.
    analytics.design("Gold", 0.1f);
    frame = 4;
    // The quote inside the id must come out escaped in both name and user_id, or the line would
    // not be valid JSON.
    analytics.set_custom_user_id("u\"1");
    analytics.initialize();
    analytics.progression(ProgressionStatus::Complete, "Level_3");
    analytics.stop_export();
    // Still recorded in memory, but missing from the file.
    analytics.design("Unexported", 1.0f);

    EXPECT_EQ(
        read_lines(file),
        (std::vector<std::string>{
            R"({"kind":"from an earlier run"})",
            R"({"kind":"design","name":"Gold","value":0.1,"user_id":"","initialized":false,"frame":3,"game_time":0.5})",
            R"({"kind":"custom_user_id","name":"u\"1","user_id":"u\"1","initialized":false,"frame":4,"game_time":0.5})",
            R"({"kind":"initialize","name":"","user_id":"u\"1","initialized":false,"frame":4,"game_time":0.5})",
            R"({"kind":"progression","status":"Complete","name":"Level_3","user_id":"u\"1","initialized":true,"frame":4,"game_time":0.5})",
        }));
    // Each event keeps its own stamp; changing frame to 4 later does not reach back.
    EXPECT_EQ(analytics.events().at(0).stamp.frame, 3);

    LogCapture capture;
    // A path that cannot be opened is reported by false and a single warning, not by an exception.
    EXPECT_FALSE(analytics.export_to(dir)) << "a folder is no file";
    EXPECT_EQ(capture.texts(LogLevel::Warning).size(), 1u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
