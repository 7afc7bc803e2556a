// Locks: one store per save directory, and another program holding the database's own lock.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/save_store.h"
#include "tests/engine/store/store_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SaveStore;
using store_test::raw_sql;

std::string in_use_text(const fs::path& dir, pid_t holder) {
    return fmt::format("the save directory \"{}\" is in use by process {}", dir.string(), holder);
}

class SaveStoreLock : public ::testing::Test {
protected:
    fs::path file() const { return dir_.path() / SaveStore::file_name; }
    store_test::TempDir dir_;
};

TEST_F(SaveStoreLock, SecondStoreInThisProcessIsRefusedAndTouchesNothing) {
    // A damaged file: an opener that checked it without the lock would set the first one's fresh
    // file aside too.
    store_test::write_bytes(file(), std::string(4096, 'x'));
    LogCapture log;
    std::optional<SaveStore> first(std::in_place, dir_.path());
    ASSERT_FALSE(first->is_in_memory());
    EXPECT_FALSE(first->dir_in_use());
    first->save("coins", 42);
    ASSERT_TRUE(first->flush());
    log.clear();

    std::optional<SaveStore> second(std::in_place, dir_.path());
    const std::string expected = in_use_text(dir_.path(), getpid());
    EXPECT_TRUE(second->is_in_memory());
    EXPECT_EQ(second->dir_in_use(), expected);
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{"Save store: " + expected + "; saves last only for this session."});
    EXPECT_FALSE(second->has("coins")) << "the refused store read nothing";
    second->save("coins", 1);
    EXPECT_TRUE(second->flush());
    EXPECT_EQ(store_test::files_starting_with(dir_.path(), "save.db.damaged-").size(), 1u);
    EXPECT_EQ(raw_sql(file(), "SELECT value FROM entries WHERE key = 'coins'"),
              std::vector<std::string>{"42"});

    first.reset();
    second.reset();
    SaveStore third(dir_.path());
    EXPECT_FALSE(third.dir_in_use()) << "closing the holder frees the directory";
    EXPECT_EQ(third.load("coins", 0), 42);
}

TEST_F(SaveStoreLock, AnotherProcessHoldsTheDirectoryUntilItDies) {
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipe_ends[0]);
        engine::log::set_console(false);
        SaveStore store(dir_.path());
        store.save("coins", 7);
        const char ready = store.flush() && !store.is_in_memory() ? 'y' : 'n';
        if (write(pipe_ends[1], &ready, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(pipe_ends[1]);
    char ready = 0;
    ASSERT_EQ(read(pipe_ends[0], &ready, 1), 1);
    close(pipe_ends[0]);
    ASSERT_EQ(ready, 'y');

    {
        LogCapture log;
        SaveStore refused(dir_.path());
        EXPECT_TRUE(refused.is_in_memory());
        EXPECT_EQ(refused.dir_in_use(), in_use_text(dir_.path(), child));
    }
    // Killed, not closed: the kernel drops its lock with it.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    LogCapture log;
    SaveStore after(dir_.path());
    EXPECT_FALSE(after.is_in_memory());
    EXPECT_FALSE(after.dir_in_use());
    EXPECT_EQ(after.load("coins", 0), 7);
    EXPECT_TRUE(log.empty()) << log.texts().front();
}

// Another program's connection holding the database's write lock, as a backup tool or a viewer
// left in a transaction would.
class OutsideLocker {
public:
    explicit OutsideLocker(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
    }
    ~OutsideLocker() { release(); }
    OutsideLocker(const OutsideLocker&) = delete;
    OutsideLocker& operator=(const OutsideLocker&) = delete;
    void release() {
        if (db_ == nullptr) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// Frames played while the file is locked: they change, drop and wipe keys, and must land as the
// state after the last of them.
void play_locked_frames(SaveStore& store) {
    store.save("x", 1);
    store.save("y", 1);
    store.end_frame();
    store.remove("x");
    store.end_frame();
    store.remove_all();
    store.save("z", 3);
    store.end_frame();
    store.save("y", 4);
    store.end_frame();
}

std::vector<std::string> file_rows(const fs::path& file) {
    return raw_sql(file, "SELECT key || '=' || value FROM entries ORDER BY key");
}

TEST_F(SaveStoreLock, ShortOutsideLockDelaysCommitsSilently) {
    SaveStore store(dir_.path());
    store.save("w", 0);
    ASSERT_TRUE(store.flush());
    LogCapture log;
    OutsideLocker outside(file());
    play_locked_frames(store);
    EXPECT_EQ(store.load("y", 0), 4) << "the game goes on reading its own saves";
    EXPECT_FALSE(store.has("w"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    outside.release();

    ASSERT_TRUE(store.flush());
    EXPECT_EQ(file_rows(file()), (std::vector<std::string>{"y=4", "z=3"}));
    EXPECT_TRUE(log.empty()) << "a short wait for a lock is no error: " << log.texts().front();
}

TEST_F(SaveStoreLock, LastingOutsideLockIsOneErrorAndNothingIsDropped) {
    SaveStore store(dir_.path());
    store.save("w", 0);
    ASSERT_TRUE(store.flush());
    LogCapture log;
    OutsideLocker outside(file());
    play_locked_frames(store);
    EXPECT_FALSE(store.flush()) << "a flush gives up on a lock that lasts";
    for (int frame = 0; frame < 5; ++frame) {
        store.save("y", 5 + frame);
        store.end_frame();
    }
    EXPECT_FALSE(store.flush());
    const auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << "one line for the whole stretch";
    EXPECT_TRUE(
        errors[0].starts_with("Save store: \"" + file().string() + "\" stays locked by another program ("))
        << errors[0];
    EXPECT_EQ(file_rows(file()), std::vector<std::string>{"w=0"}) << "nothing of a frame lands while locked";

    outside.release();
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(file_rows(file()), (std::vector<std::string>{"y=9", "z=3"}));
    EXPECT_TRUE(log.contains(LogLevel::Info, "Save store: saves reach \"" + file().string() + "\" again."));
}

}  // namespace
