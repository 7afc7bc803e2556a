// A process killed at any moment leaves the file at the end of some frame: every frame's keys are
// all there or all missing, and nothing the store had reported flushed is lost.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/store/save_store.h"
#include "tests/engine/store/store_test_support.h"

namespace {

using engine::SaveStore;

std::string frame_key(std::int32_t frame, const char* part) { return "f" + std::to_string(frame) + part; }

// Frame f saves three keys of its own, overwrites a pair that must always agree, and sets "last";
// every few frames it also drops an older frame's keys. After each flush it reports the frame on
// `report`. Never returns.
[[noreturn]] void play_frames(const std::filesystem::path& dir, int report) {
    engine::log::set_console(false);
    SaveStore store(dir);
    if (store.is_in_memory()) _exit(2);
    for (std::int32_t f = 1;; ++f) {
        store.save(frame_key(f, "_coins"), f);
        store.save(frame_key(f, "_name"), "frame " + std::to_string(f));
        store.save(frame_key(f, "_items"), engine::TextList(static_cast<std::size_t>(f % 5), "sword"));
        store.save("pair_a", f);
        store.save("pair_b", -f);
        if (f % 3 == 0) store.remove(frame_key(f - 2, "_name"));
        store.save("last", f);
        store.end_frame();
        if (f % 4 == 0) {
            if (!store.flush() || write(report, &f, sizeof f) != static_cast<ssize_t>(sizeof f)) _exit(1);
        }
    }
}

TEST(SaveStoreCrash, KilledWriterLeavesWholeFramesAndEveryFlushedOne) {
    std::mt19937 random(1234);
    constexpr int kTrials = 40;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        store_test::TempDir dir;
        int pipe_ends[2];
        ASSERT_EQ(pipe(pipe_ends), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipe_ends[0]);
            play_frames(dir.path(), pipe_ends[1]);
        }
        close(pipe_ends[1]);

        // Kill at a different point each trial: sometimes before the first flush, mostly while
        // unflushed frames are in flight on the writer thread.
        const int flushes_before_kill = std::uniform_int_distribution<int>(0, 8)(random);
        std::int32_t flushed = 0;
        for (int n = 0; n < flushes_before_kill; ++n) {
            std::int32_t value = 0;
            if (read(pipe_ends[0], &value, sizeof value) != static_cast<ssize_t>(sizeof value)) break;
            flushed = value;
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        kill(child, SIGKILL);
        // Reports already in the pipe were flushed too.
        for (std::int32_t value = 0; read(pipe_ends[0], &value, sizeof value) == sizeof value;)
            flushed = value;
        close(pipe_ends[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";

        engine::LogCapture log;
        SaveStore store(dir.path());
        ASSERT_FALSE(store.is_in_memory());
        const std::int32_t last = store.load("last", 0);
        EXPECT_GE(last, flushed);
        EXPECT_EQ(store.load("pair_a", 0), last);
        EXPECT_EQ(store.load("pair_b", 0), -last);
        for (std::int32_t f = 1; f <= last; ++f) {
            SCOPED_TRACE(f);
            ASSERT_EQ(store.load(frame_key(f, "_coins"), 0), f) << "last " << last;
            const bool name_dropped = f + 2 <= last && (f + 2) % 3 == 0;
            ASSERT_EQ(store.has(frame_key(f, "_name")), !name_dropped);
            ASSERT_EQ(store.load(frame_key(f, "_items"), engine::TextList{"none"}).size(),
                      static_cast<std::size_t>(f % 5));
        }
        // The frames after the last one committed left nothing behind.
        for (std::int32_t f = last + 1; f <= last + 20; ++f) {
            ASSERT_FALSE(store.has(frame_key(f, "_coins")) || store.has(frame_key(f, "_name")) ||
                         store.has(frame_key(f, "_items")))
                << "part of frame " << f << " after last " << last;
        }
        EXPECT_TRUE(log.empty()) << "no damage and no unreadable value: " << log.texts().front();
    }
}

}  // namespace
