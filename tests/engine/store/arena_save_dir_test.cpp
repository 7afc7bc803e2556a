// Two `arena play` launches on one save directory: the second refuses to start, the first plays on
// with its saves intact. Runs the runner built beside this test; skipped where it was not built.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/save_dir_lock.h"
#include "engine/store/save_store.h"
#include "tests/engine/store/store_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::SaveStore;

fs::path runner_path() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path() / "arena";
}

// Starts the runner with its output in `out` (stdout and stderr together).
pid_t launch(const fs::path& runner, const std::vector<std::string>& args, const fs::path& out) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(125);
    std::vector<char*> argv{const_cast<char*>(runner.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(runner.c_str(), argv.data());
    _exit(126);
}

// The exit code, or -1 when the process was still running after `limit` (it is then killed).
int wait_exit(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> rows(const fs::path& dir) {
    return store_test::raw_sql(dir / SaveStore::file_name,
                               "SELECT key || '|' || type || '|' || value FROM entries ORDER BY key");
}

void seed_store(const fs::path& dir) {
    SaveStore store(dir);
    store.save("coins", 500);
}

TEST(ArenaSaveDir, SecondLaunchOnADirectoryInUseRefusesAndTheFirstKeepsItsSaves) {
    const fs::path runner = runner_path();
    if (!fs::exists(runner)) GTEST_SKIP() << "no runner beside the test: " << runner;
    store_test::TempDir logs, shared, alone;
    seed_store(shared.path());
    seed_store(alone.path());
    const auto play = [](const fs::path& dir, const std::string& seconds, bool realtime) {
        std::vector<std::string> args{"play",  "--game",     "Velmora_Quillet", "--seconds",
                                      seconds, "--save-dir", dir.string(),      "--quiet"};
        if (realtime) args.push_back("--realtime");
        return args;
    };

    // What the first launch's saves must come to: the same play with the directory to itself.
    ASSERT_EQ(wait_exit(launch(runner, play(alone.path(), "2", false), logs.path() / "alone.txt"),
                        std::chrono::seconds(60)),
              0);

    const pid_t first = launch(runner, play(shared.path(), "2", true), logs.path() / "first.txt");
    ASSERT_GT(first, 0);
    // The first holds the directory once its id is in the lock file.
    const fs::path lock_file = shared.path() / engine::SaveDirLock::file_name;
    const std::string first_id = std::to_string(first);
    for (int i = 0; i < 1000 && !store_test::read_bytes(lock_file).starts_with(first_id + " "); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(store_test::read_bytes(lock_file).starts_with(first_id + " ")) << "the first never started";

    // Were the second to play, its 30 s in real time would outlast the wait.
    const int second = wait_exit(launch(runner, play(shared.path(), "30", true), logs.path() / "second.txt"),
                                 std::chrono::seconds(10));
    EXPECT_EQ(second, 1);
    const std::string said = store_test::read_bytes(logs.path() / "second.txt");
    EXPECT_NE(said.find("arena: the save directory \"" + shared.path().string() + "\" is in use by process " +
                        first_id + "; not starting."),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("[summary]"), std::string::npos) << "the second played: " << said;

    EXPECT_EQ(wait_exit(first, std::chrono::seconds(60)), 0)
        << store_test::read_bytes(logs.path() / "first.txt");
    EXPECT_EQ(rows(shared.path()), rows(alone.path()));
    EXPECT_TRUE(store_test::files_starting_with(shared.path(), "save.db.damaged-").empty());
}

}  // namespace
