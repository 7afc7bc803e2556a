#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_state.h"
#include "engine/online/online_host.h"
#include "engine/online/simulated_backend.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/flow/loading_manager_type2.h"
#include "game/services/online/get_time_example.h"
#include "game/services/online/orvane_service_manager.h"
#include "game/services/online/time_manager.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Timestamps here are in milliseconds, so adding 1000 means one second.
constexpr std::int64_t kT = 1735689600000;  // 2025-01-01T00:00:00Z

// The whole chain on the simulated backend's virtual clock: services, fetcher and clock on one
// object, the two clock texts and a loading screen beside them.
struct ServerTime : ::testing::Test {
    Runtime rt;
    SimulatedBackend& backend = install_online_backend(rt, std::make_unique<SimulatedBackend>());
    Object& online = rt.create_object("Online");
    OrvaneServiceManager& services = online.add<OrvaneServiceManager>();
    Get_Time_Example& fetcher = online.add<Get_Time_Example>();
    Time_Manager& clock = online.add<Time_Manager>();
    Object& loading = rt.create_object("Loading");
    Text& gmt = rt.create_object("Gmt").add<Text>();
    Text& simulated = rt.create_object("Simulated").add<Text>();

    // Wiring is done before the first frame, and the loading screen starts hidden so that seeing
    // it later proves the clock raised it.
    void SetUp() override {
        backend.set_server_time_ms(kT);
        clock.gmtTimeText = gmt;
        clock.simulatedTimeText = simulated;
        clock.loading_screen = loading;
        loading.set_active(false);
    }
    void settle(int rounds = 4) {
        for (int i = 0; i < rounds; ++i) {
            backend.run_until_idle();
            rt.step(kFrame);
        }
    }
    // Counts calls when they are sent, answered or not, so a test can check it right after an
    // event without settling.
    std::size_t fetches() const { return backend.calls(OnlineOperation::CallFunction).size(); }
};

TEST_F(ServerTime, AReplySeedsTheClockOneSecondAheadAndItRunsOnGameTime) {
    // Declared before the connection, so it is destroyed after it and outlives the callback that
    // refers to it.
    std::vector<std::int64_t> updates;
    auto connection = clock.OnServerTimeUpdated.connect(
        [&](const ServerTimeResponse& r) { updates.push_back(r.timestamp); });
    LogCapture log;
    rt.step(kFrame);
    EXPECT_TRUE(loading.active_self()) << "the waiting screen is up from start";
    EXPECT_TRUE(rt.app().run_in_background());
    settle();

    ASSERT_TRUE(fetcher.GetStoredServerTime());
    EXPECT_EQ(fetcher.GetStoredServerTime()->timestamp, kT);
    EXPECT_TRUE(log.contains("sign in success"));
    EXPECT_TRUE(log.contains("call get server time"));
    // The formatted date is taken from the stored reply, because the backend makes that text; the
    // rest of the raw line is fixed.
    EXPECT_TRUE(log.contains(R"(Raw Response: {"timestamp":1735689600000,"formattedDate":")" +
                             fetcher.GetStoredServerTime()->formattedDate + "\"}"));
    // This label shows the time as received, without the extra second that the running clock gets.
    EXPECT_EQ(gmt.text(), "GMT time when retrieved from server: 2025-01-01 00:00:00 UTC");
    EXPECT_EQ(updates, std::vector<std::int64_t>{kT});
    EXPECT_FALSE(loading.active_self());

    const std::int64_t seeded = clock.currentTimestamp;
    // A lower bound is enough, since the value read here is the base for the exact checks that
    // follow.
    EXPECT_GE(seeded, kT + 1000);
    EXPECT_EQ(simulated.text(), "Simulated Time: " + Time_Manager::ConvertTimestampToHumanReadable(seeded));
    // Four frames of a quarter second make one full tick, which adds 1000.
    rt.run_for(1.0, 0.25);
    EXPECT_EQ(clock.currentTimestamp, seeded + 1000);

    rt.set_time_scale(0.0f);
    rt.run_for(3.0, 0.25);
    EXPECT_EQ(clock.currentTimestamp, seeded + 1000) << "the tick stands still at time scale 0";
}

TEST_F(ServerTime, AReplyAppliedWhileTheTickRunsLeavesOneTick) {
    rt.step(kFrame);
    // The backend is not run in this test, so the three replies given by hand are the only ones
    // the clock receives.
    clock.HandleServerTimeFetched({kT, "first"});
    rt.run_for(2.5, 0.25);
    clock.HandleServerTimeFetched({kT + 60000, "second"});
    clock.HandleServerTimeFetched({kT + 120000, "third"});
    // The last reply wins: 120000 plus the one-second lead gives 121000.
    EXPECT_EQ(clock.currentTimestamp, kT + 121000);
    // Three seconds must add 3000. If each of the three replies had left its own tick running, it
    // would be 9000.
    rt.run_for(3.0, 0.25);
    EXPECT_EQ(clock.currentTimestamp, kT + 124000);
}

TEST_F(ServerTime, HoldingPlayWaitsForTheReplyAtStartAndAfterEveryFocusGain) {
    // Set before the first frame, because the hold already applies at start, ahead of the first
    // reply.
    clock.pause_game_when_resume = true;
    rt.step(kFrame);
    EXPECT_EQ(rt.time_scale(), 0.0f);
    settle();
    EXPECT_EQ(rt.time_scale(), 1.0f);

    // With the network off, the focus gain still stops time and raises the loading screen, but no
    // reply can arrive to release them.
    backend.set_network(false);
    rt.app().focus(false);
    EXPECT_EQ(rt.time_scale(), 1.0f) << "losing focus does nothing";
    rt.app().focus(true);
    EXPECT_EQ(rt.time_scale(), 0.0f);
    EXPECT_TRUE(loading.active_self());
    // Reports a resume, which sends a fetch. It fails, and a failure does not lift the hold; the
    // same call with the network back does.
    rt.app().pause(false);
    settle();
    EXPECT_EQ(rt.time_scale(), 0.0f) << "a failed call keeps play held";

    backend.set_network(true);
    rt.app().pause(false);
    settle();
    EXPECT_EQ(rt.time_scale(), 1.0f);
    EXPECT_FALSE(loading.active_self());
}

TEST_F(ServerTime, ResumesAndKeyTFetchAgainWhileSignedIn) {
    rt.step(kFrame);
    settle();
    ASSERT_EQ(fetches(), 1u);
    LogCapture log;
    rt.app().pause(true);
    EXPECT_EQ(fetches(), 1u) << "a pause fetches nothing";
    rt.app().pause(false);
    EXPECT_EQ(fetches(), 2u);
    // The line is logged for the pause and for the resume alike, although just the resume fetched.
    EXPECT_EQ(log.count("pause"), 2u);
    InputState::of(rt).feed().tap(Key::T);
    rt.step(kFrame);
    EXPECT_EQ(fetches(), 3u);
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty());
}

// Checks that a failed or malformed reply leaves the stored time and the clock as they were and
// still ends the call, so that code waiting on it can go on.
TEST_F(ServerTime, CallFailuresAreLoggedAndChangeNothing) {
    rt.step(kFrame);
    settle();
    const auto stored = fetcher.GetStoredServerTime();
    ASSERT_TRUE(stored);
    const std::int64_t clock_before = clock.currentTimestamp;
    int updates = 0;
    // Connected after the first good reply, so any count above zero would come from one of the
    // failing cases.
    auto connection = clock.OnServerTimeUpdated.connect([&](const ServerTimeResponse&) { ++updates; });

    struct Case {
        const char* name;
        ScriptedOutcome outcome;
        std::string line;
    };
    // In the first three cases the call itself fails, each kind with its own message. In the other
    // three a reply arrives but is unusable: a missing timestamp and one given as text share a
    // message, and a JSON array has its own.
    const Case cases[] = {
        {"time-out", ScriptedOutcome::hang(), "Cloud Code call timed out."},
        {"cloud function error", ScriptedOutcome::fail(OnlineError::cloud_function(500, "boom")),
         "Cloud Code Error: 500 - boom"},
        {"other error", ScriptedOutcome::fail(OnlineError::generic("odd")), "Unexpected Error: odd"},
        {"reply without a time", ScriptedOutcome::without_field("timestamp"),
         "Unexpected Error: the server time reply has no whole-number \"timestamp\""},
        {"time as text", ScriptedOutcome::with_field("timestamp", "soon"),
         "Unexpected Error: the server time reply has no whole-number \"timestamp\""},
        {"reply not an object", ScriptedOutcome::reply_text("[1,2]"),
         "Unexpected Error: the server time reply is not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.script_function("GetServerTime", c.outcome);
        LogCapture log;
        bool done = false;
        // The callback is expected after failures too, since it reports the end of the call and
        // not its success.
        fetcher.CallGetServerTime([&] { done = true; });
        // Six cases of two rounds are 12 frames, or 0.2 seconds. Together with the five frames
        // before them that stays below the one-second tick, so the clock must not move.
        settle(2);
        EXPECT_TRUE(done);
        EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{c.line});
        EXPECT_EQ(fetcher.GetStoredServerTime()->timestamp, stored->timestamp);
    }
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(clock.currentTimestamp, clock_before) << "no game time passed, and no reply reseeded";
}

// Shows that pausing and resuming check for sign-in before fetching, while the key sends its call
// regardless.
TEST(ServerTimeUnsigned, NoSignInMeansAWarningOnEveryPauseAndResumeButKeyTStillCalls) {
    Runtime rt;
    auto& backend = install_online_backend(rt, std::make_unique<SimulatedBackend>());
    backend.script(OnlineOperation::SignIn, ScriptedOutcome::fail(OnlineError::authentication(7, "nope")));
    Object& online = rt.create_object("Online");
    online.add<OrvaneServiceManager>();
    online.add<Get_Time_Example>();
    online.add<Time_Manager>();
    for (int i = 0; i < 4; ++i) {
        backend.run_until_idle();
        rt.step(kFrame);
    }
    // Opened once sign-in has failed, so the errors from start-up are not among the lines
    // compared.
    LogCapture log;
    rt.app().pause(true);
    rt.app().pause(false);
    // One warning for the pause and one for the resume, though a signed-in pause would not have
    // fetched anything.
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{"Failed to sign in, cannot fetch server time.",
                                        "Failed to sign in, cannot fetch server time."}));
    EXPECT_TRUE(backend.calls(OnlineOperation::CallFunction).empty());

    InputState::of(rt).feed().tap(Key::T);
    rt.step(kFrame);
    backend.run_until_idle();
    rt.step(kFrame);
    // The call is recorded although the player is not signed in; the refusal comes back as an
    // error answer and is logged as such.
    ASSERT_EQ(backend.calls(OnlineOperation::CallFunction).size(), 1u);
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{"Unexpected Error: The player is not signed in"});
}

TEST(ServerTimeText, ConvertsMillisecondsToUtcTextWithinTheYearsOneTo9999) {
    struct Case {
        std::int64_t ms;
        const char* text;
    };
    // Milliseconds are cut to whole seconds: -1500 becomes -1, one second before 1970, and
    // 1709210096789 loses its 789. The last two rows are the first and last seconds that can be
    // shown.
    const Case cases[] = {
        {0, "1970-01-01 00:00:00 UTC"},
        {-1, "1970-01-01 00:00:00 UTC"},  // seconds truncate toward zero
        {-1500, "1969-12-31 23:59:59 UTC"},
        {1709210096789, "2024-02-29 12:34:56 UTC"},
        {-62135596800000, "0001-01-01 00:00:00 UTC"},
        {253402300799999, "9999-12-31 23:59:59 UTC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Time_Manager::ConvertTimestampToHumanReadable(c.ms), c.text) << c.ms;

    LogCapture log;
    // One millisecond past the last valid value already reaches the next second. At the lower end
    // a full second is needed, because -62135596800001 would still be cut to the valid
    // -62135596800.
    EXPECT_EQ(Time_Manager::ConvertTimestampToHumanReadable(253402300800000), "Invalid Timestamp");
    EXPECT_EQ(Time_Manager::ConvertTimestampToHumanReadable(-62135596801000), "Invalid Timestamp");
    // The lowest 64-bit value must be rejected like the others; its error line gives the value in
    // seconds.
    EXPECT_EQ(Time_Manager::ConvertTimestampToHumanReadable(INT64_MIN), "Invalid Timestamp");
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"Timestamp out of range: 253402300800",
                                        "Timestamp out of range: -62135596801",
                                        "Timestamp out of range: -9223372036854775"}));
}

}  // namespace

namespace {

// Runs the same reply under two game types. The overlay is released under Velmora_Quillet and left
// alone under Harvoc_Fight, while the clock takes the time in both. kFrame and kT are visible here
// because unnamed namespace blocks in one source file are the same namespace.
TEST(ServerTimeRelease, InTheHeroFightGameEveryReplyReleasesTheLoadingOverlay) {
    for (const auto type : {GameType::Velmora_Quillet, GameType::Harvoc_Fight}) {
        SCOPED_TRACE(static_cast<int>(type));
        Runtime rt;
        install_online_backend(rt, std::make_unique<SimulatedBackend>());
        // The type is chosen before the first frame and long before the reply, which is when it
        // matters.
        rt.create_object("GameManager").add<GameManager>().gameType = type;
        auto& overlay = rt.create_object("Loading").add<Loading_Manager_Type2>();
        Object& online = rt.create_object("Online");
        online.add<OrvaneServiceManager>();
        online.add<Get_Time_Example>();
        auto& clock = online.add<Time_Manager>();
        rt.step(kFrame);
        clock.HandleServerTimeFetched({kT, "now"});
        EXPECT_EQ(overlay.is_able_to_play_game, type == GameType::Velmora_Quillet);
        EXPECT_EQ(clock.currentTimestamp, kT + 1000);
    }
}

// With no game manager there is no game type to go by, so the overlay stays closed, the clock is
// still seeded and no error is logged.
TEST(ServerTimeRelease, WithoutAGameManagerTheReplyIsStillApplied) {
    Runtime rt;
    install_online_backend(rt, std::make_unique<SimulatedBackend>());
    auto& overlay = rt.create_object("Loading").add<Loading_Manager_Type2>();
    Object& online = rt.create_object("Online");
    online.add<OrvaneServiceManager>();
    online.add<Get_Time_Example>();
    auto& clock = online.add<Time_Manager>();
    rt.step(kFrame);
    LogCapture log;
    clock.HandleServerTimeFetched({kT, "now"});
    EXPECT_EQ(clock.currentTimestamp, kT + 1000);
    EXPECT_FALSE(overlay.is_able_to_play_game);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

}  // namespace
