#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/store/save_batch.h"
#include "engine/store/save_file.h"

namespace engine {

// The save store's writer thread. The game thread hands it a batch per frame and never waits for
// the disk, except in flush(); the thread commits what it was handed, as one transaction per take.
// Batches handed over while a commit runs, or while commits fail, are folded into one, so a stuck
// disk costs memory for the keys changed, never a growing queue, and each commit still holds
// whole frames only.
//
// A failed commit keeps its batch and is tried again, with back-off, and at once when a newer
// batch or a flush arrives. An error is logged once per run of failures: at the first failure, or
// for another program holding the database's lock, only once that has lasted kLasting, since
// short waits for a lock are ordinary. A file found damaged is set aside, and a fresh one is given
// everything the store holds.
class SaveWriter {
public:
    // Failures lasting this long are reported, and end a flush's wait.
    static constexpr std::chrono::milliseconds kLasting{2000};

    // `contents` is what `file` holds now.
    SaveWriter(SaveFile file, StoreView contents);
    // Stops the thread; whatever was not committed by then is not written. Flush first.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Takes the batch's contents and returns at once; `batch` is left empty for the next frame.
    void submit(SaveBatch& batch);
    // Waits until everything submitted so far is committed (true), or until commits have failed
    // for kLasting and been tried once more (false; the batch stays queued).
    bool flush();

private:
    void run();
    // One attempt on the disk, outside the lock.
    SaveFile::Outcome write(const SaveBatch& work);
    // Sets the damaged file aside and opens a fresh one in its place.
    SaveFile::Outcome recover(const std::string& reason);
    void note_failure(const SaveFile::Outcome& outcome, std::chrono::steady_clock::time_point now);

    // Thread-only: the file, what it should hold once the queued work lands, whether the file
    // lost its contents and must be given all of them, and the run of failures.
    SaveFile file_;
    std::filesystem::path path_;
    StoreView contents_;
    bool rewrite_all_ = false;
    bool failing_ = false;
    bool reported_ = false;
    std::chrono::steady_clock::time_point failing_since_{};
    std::chrono::milliseconds back_off_{0};

    std::mutex mutex_;
    std::condition_variable wake_;  // the thread: new work, a flush or the stop
    std::condition_variable done_;  // flushers: a commit succeeded or failed
    SaveBatch queued_;
    std::uint64_t submitted_frame_ = 0;
    std::uint64_t committed_frame_ = 0;
    std::uint64_t attempts_ = 0;
    bool lasting_failure_ = false;
    bool hurry_ = false;
    bool stopping_ = false;

    std::thread thread_;
};

}  // namespace engine
