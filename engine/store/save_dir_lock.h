#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Exclusive use of a save directory: a lock on the file "save.db.lock" beside the database, taken
// without waiting. It excludes other processes and other stores of this process alike, and the
// file names the holder's process id so that a refused opener can say who is in the way. The
// kernel lets go of the lock when the holder exits, however it ends, so a crash leaves no stale
// lock behind.
class SaveDirLock {
public:
    static constexpr std::string_view file_name = "save.db.lock";

    enum class Status {
        Held,    // this object holds the directory until it is destroyed
        InUse,   // another holder has it; holder() names it when the file said
        Failed,  // the lock file could not be made or locked; reason() says why
    };

    // Tries once; `dir` must exist.
    explicit SaveDirLock(const std::filesystem::path& dir);
    ~SaveDirLock();
    SaveDirLock(SaveDirLock&& other) noexcept;
    SaveDirLock& operator=(SaveDirLock&& other) noexcept;
    SaveDirLock(const SaveDirLock&) = delete;
    SaveDirLock& operator=(const SaveDirLock&) = delete;

    Status status() const { return status_; }
    // The holding process when InUse; 0 when it could not be read.
    long holder() const { return holder_; }
    // Why the lock is not held: for InUse, "the save directory "<dir>" is in use by process <pid>".
    const std::string& reason() const { return reason_; }

private:
    void release();

    int fd_ = -1;
    Status status_ = Status::Failed;
    long holder_ = 0;
    std::string reason_;
};

}  // namespace engine
