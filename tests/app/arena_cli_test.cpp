// The runner as a user meets it: the built binary, its exit statuses, its output and its saves.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "engine/store/save_store.h"
#include "tests/app/arena_process.h"

using arena_test::ArenaProcess;
using arena_test::TempDir;
using namespace std::chrono_literals;

namespace {

int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

int summary_number(const std::string& out, const std::string& name) {
    std::smatch m;
    const std::regex line("\\[summary\\] " + name + ": (\\d+)");
    return std::regex_search(out, m, line) ? std::stoi(m[1]) : -1;
}

TEST(ArenaStop, SigintEndsTheRunAsAQuitThatSavesTheWallet) {
    TempDir saves;
    ArenaProcess arena(
        {"play", "--realtime", "--quiet", "--seconds", "600", "--save-dir", saves.path().string()});
    // By the second progress line the shooter's demo player has taken coins.
    ASSERT_TRUE(
        arena.wait_until([&] { return arena.out().find("[progress] 20.0s") != std::string::npos; }, 90s))
        << arena.out() << arena.err();
    arena.send(SIGINT);
    const int status = arena.wait(60s);
    ASSERT_EQ(exit_code(status), 128 + SIGINT) << arena.out() << arena.err();

    const std::string out = arena.out();
    EXPECT_NE(out.find("[summary] game 'Prendak_3D_Shooting_Gun'"), std::string::npos) << out;
    EXPECT_NE(out.find("[summary] stopped by SIGINT"), std::string::npos) << out;
    EXPECT_NE(out.find("[summary] wall time: "), std::string::npos) << out;
    const int coins = summary_number(out, "coins");
    ASSERT_GT(coins, 0) << out;
    // The wallet saves on quit only: the coins are in the store because the run ended as a quit.
    const engine::SaveStore store(saves.path());
    EXPECT_EQ(store.load("coins", -1), coins);
}

struct StopCase {
    int signal_number;
    const char* name;
};

class ArenaStopSignal : public ::testing::TestWithParam<StopCase> {};

TEST_P(ArenaStopSignal, ExitsWith128PlusTheSignalAfterTheSummary) {
    TempDir saves;
    ArenaProcess arena({"play", "--realtime", "--seconds", "600", "--save-dir", saves.path().string()});
    // The games log from their first frame, after the runner took the signals over.
    ASSERT_TRUE(arena.wait_until([&] { return !arena.err().empty(); }, 60s));
    arena.send(GetParam().signal_number);
    const int status = arena.wait(60s);
    EXPECT_EQ(exit_code(status), 128 + GetParam().signal_number) << arena.out() << arena.err();
    EXPECT_NE(arena.out().find(std::string("[summary] stopped by ") + GetParam().name), std::string::npos)
        << arena.out();
}

INSTANTIATE_TEST_SUITE_P(Signals, ArenaStopSignal,
                         ::testing::Values(StopCase{SIGTERM, "SIGTERM"}, StopCase{SIGHUP, "SIGHUP"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArenaStop, ASecondSignalEndsTheProcessAtOnce) {
    TempDir saves;
    ArenaProcess arena({"play", "--realtime", "--seconds", "600", "--save-dir", saves.path().string()});
    ASSERT_TRUE(arena.wait_until([&] { return !arena.err().empty(); }, 60s));
    // Both are pending when it runs on: the one handled second finds the first still waiting for
    // the frame to end. The kernel may hand them over in either order.
    arena.send_together({SIGINT, SIGTERM});
    const int status = arena.wait(60s);
    ASSERT_TRUE(WIFSIGNALED(status)) << arena.out();
    EXPECT_TRUE(WTERMSIG(status) == SIGTERM || WTERMSIG(status) == SIGINT) << WTERMSIG(status);
    EXPECT_EQ(arena.out().find("[summary]"), std::string::npos) << arena.out();
}

TEST(ArenaStop, AClosedStandardOutputEndsTheRunQuietly) {
    TempDir saves;
    ArenaProcess arena({"play", "--quiet", "--seconds", "3000", "--save-dir", saves.path().string()},
                       ArenaProcess::Output::Pipe);
    EXPECT_NE(arena.read_line().find("[progress] 10.0s"), std::string::npos);
    arena.close_pipe();
    const int status = arena.wait(60s);
    EXPECT_EQ(exit_code(status), 128 + SIGPIPE) << arena.err();
    // One failed write ends it: no message per line, and the quit still saved.
    EXPECT_EQ(arena.err(), "");
    const engine::SaveStore store(saves.path());
    EXPECT_TRUE(store.has("coins"));
}

struct BadArguments {
    std::vector<std::string> args;
    std::string named;
};

// Test names show the arguments.
void PrintTo(const BadArguments& bad, std::ostream* os) {
    *os << "arena";
    for (const std::string& arg : bad.args) *os << " '" << arg << "'";
}

class ArenaUsage : public ::testing::TestWithParam<BadArguments> {};

TEST_P(ArenaUsage, ExitsWithTwoAndNamesTheArgument) {
    std::string out;
    std::string err;
    const int status = ArenaProcess::run(GetParam().args, &out, &err);
    EXPECT_EQ(exit_code(status), 2) << err;
    EXPECT_NE(err.find(GetParam().named), std::string::npos) << err;
    EXPECT_EQ(out.find("[summary]"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Table, ArenaUsage,
                         ::testing::Values(BadArguments{{"play", "--seconds", "1e18"}, "--seconds"},
                                           BadArguments{{"play", "--seconds", "-1"}, "--seconds"},
                                           BadArguments{{"play", "--seconds", "nan"}, "--seconds"},
                                           BadArguments{{"play", "--seconds", "86401"}, "--seconds"},
                                           BadArguments{{"play", "--seconds"}, "--seconds"},
                                           BadArguments{{"play", "--seed", "-1"}, "--seed"},
                                           BadArguments{{"play", "--seed", "18446744073709551616"}, "--seed"},
                                           BadArguments{{"play", "--game", ""}, "--game"},
                                           BadArguments{{"play", "--game", "Nope"}, "Nope"},
                                           BadArguments{{"play", "--save-dir", ""}, "--save-dir"},
                                           BadArguments{{"play", "--scene", "Nope"}, "'Nope'"},
                                           BadArguments{{"play", "--scene", ""}, "--scene"},
                                           BadArguments{{"play", "--scene"}, "--scene"},
                                           // A scene of another game is none of this one's.
                                           BadArguments{{"play", "--game", "Velmora_Quillet", "--scene",
                                                         "Level_1"},
                                                        "a scene of Velmora_Quillet, not 'Level_1' "
                                                        "(its scenes: Farm"},
                                           BadArguments{{"play", "--frobnicate"}, "--frobnicate"},
                                           BadArguments{{"frobnicate"}, "frobnicate"},
                                           BadArguments{{}, "subcommand"}));

TEST(ArenaOutput, AStoreThatCannotKeepSavesShowsThroughQuietAndFailsTheRun) {
    TempDir dir;
    // A file where the directory should be.
    const auto blocked = dir.path() / "saves";
    std::ofstream(blocked) << "not a directory";
    std::string out;
    std::string err;
    const int status =
        ArenaProcess::run({"play", "--quiet", "--seconds", "2", "--save-dir", blocked.string()}, &out, &err);
    EXPECT_EQ(exit_code(status), 3);
    EXPECT_NE(err.find("[error] Save store: cannot keep saves in"), std::string::npos) << err;
    // The games' own lines stay out.
    EXPECT_EQ(err.find("[info]"), std::string::npos) << err;
    EXPECT_NE(out.find("[summary] saves: memory only"), std::string::npos) << out;
}

TEST(ArenaOutput, ACleanRunSaysWhereItsSavesWent) {
    TempDir saves;
    std::string out;
    std::string err;
    const int status = ArenaProcess::run(
        {"play", "--quiet", "--seconds", "2", "--save-dir", saves.path().string()}, &out, &err);
    EXPECT_EQ(exit_code(status), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_NE(out.find("[summary] saves: " + saves.path().string() + "\n"), std::string::npos) << out;
}

TEST(ArenaOutput, ProgressLinesComeEveryTenSecondsOfFrames) {
    TempDir saves;
    std::string out;
    ASSERT_EQ(exit_code(ArenaProcess::run({"play", "--game", "Demo", "--quiet", "--seconds", "3600",
                                           "--save-dir", saves.path().string()},
                                          &out)),
              0);
    const std::regex progress("\\[progress\\] ([0-9.]+)s of 3600.0s, frame (\\d+),");
    int lines = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), progress); it != std::sregex_iterator();
         ++it) {
        ++lines;
        EXPECT_EQ(std::stoull((*it)[2]), 600ull * static_cast<unsigned long long>(lines)) << (*it)[0];
    }
    EXPECT_EQ(lines, 360);
}

TEST(ArenaOutput, SceneStartsTheGameInTheSceneNamed) {
    TempDir saves;
    std::string out;
    std::string err;
    const int status = ArenaProcess::run(
        {"play", "--quiet", "--seconds", "1", "--scene", "Level_2", "--save-dir", saves.path().string()},
        &out, &err);
    EXPECT_EQ(exit_code(status), 0) << err;
    EXPECT_NE(out.find("[summary] game 'Prendak_3D_Shooting_Gun', scene 'Level_2'"), std::string::npos)
        << out;
}

TEST(ArenaOutput, ScenesCountsInTheSingular) {
    std::string out;
    ASSERT_EQ(exit_code(ArenaProcess::run({"scenes"}, &out)), 0);
    EXPECT_NE(out.find("; 1 scene)"), std::string::npos) << out;
    EXPECT_EQ(out.find("1 scenes"), std::string::npos) << out;
}

}  // namespace
