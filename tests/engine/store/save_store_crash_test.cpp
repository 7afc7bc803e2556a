// A process killed in the middle of saving loses nothing that the store had reported saved.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/store/save_store.h"
#include "tests/engine/store/store_test_support.h"

namespace {

using engine::SaveStore;

// Saves key<i> = i and last = i for i = 1, 2, ... and reports each i on `report` once both saves
// returned true. Never returns.
[[noreturn]] void write_storm(const std::filesystem::path& dir, int report) {
    engine::log::set_console(false);
    SaveStore store(dir);
    for (std::int32_t i = 1;; ++i) {
        const bool ok = store.save("key" + std::to_string(i), i) && store.save("last", i) &&
                        store.save("names", engine::TextList(static_cast<std::size_t>(i % 7), "n"));
        if (!ok || write(report, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
    }
}

TEST(SaveStoreCrash, KilledWriterLosesNoReportedSave) {
    std::mt19937 random(1234);
    constexpr int kTrials = 30;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        store_test::TempDir dir;
        int pipe_ends[2];
        ASSERT_EQ(pipe(pipe_ends), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipe_ends[0]);
            write_storm(dir.path(), pipe_ends[1]);
        }
        close(pipe_ends[1]);

        // Kill at a different point each trial, sometimes before the first report.
        const int reports_before_kill = std::uniform_int_distribution<int>(0, 60)(random);
        std::int32_t reported = 0;
        for (int n = 0; n < reports_before_kill; ++n) {
            std::int32_t value = 0;
            if (read(pipe_ends[0], &value, sizeof value) != static_cast<ssize_t>(sizeof value)) break;
            reported = value;
        }
        kill(child, SIGKILL);
        // Reports already in the pipe were committed too.
        for (std::int32_t value = 0; read(pipe_ends[0], &value, sizeof value) == sizeof value;)
            reported = value;
        close(pipe_ends[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";

        engine::LogCapture log;
        SaveStore store(dir.path());
        EXPECT_FALSE(store.is_in_memory());
        EXPECT_GE(store.load("last", 0), reported);
        for (std::int32_t i = 1; i <= reported; ++i) {
            ASSERT_EQ(store.load("key" + std::to_string(i), 0), i) << "reported " << reported;
        }
        store.load("names", engine::TextList{});
        EXPECT_TRUE(log.empty()) << "no damage and no unreadable value: " << log.texts().front();
    }
}

}  // namespace
