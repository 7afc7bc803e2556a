#include "engine/store/save_dir_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace engine {

namespace {

// A holder writes its id just after it takes the lock; a refused opener that looks in between
// finds the file empty and looks again for this long before it gives up on naming the holder.
constexpr auto kHolderWait = std::chrono::milliseconds(100);
constexpr auto kHolderPoll = std::chrono::milliseconds(5);

long read_holder(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + kHolderWait;
    for (;;) {
        std::array<char, 32> text{};
        const ssize_t n = pread(fd, text.data(), text.size() - 1, 0);
        long pid = 0;
        if (n > 0) {
            const char* first = text.data();
            while (first < text.data() + n && *first == ' ') ++first;
            std::from_chars(first, text.data() + n, pid);
        }
        if (pid > 0 || std::chrono::steady_clock::now() >= deadline) return pid > 0 ? pid : 0;
        std::this_thread::sleep_for(kHolderPoll);
    }
}

}  // namespace

SaveDirLock::SaveDirLock(const std::filesystem::path& dir) {
    const std::filesystem::path path = dir / file_name;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        reason_ = fmt::format("cannot open \"{}\": {}", path.string(), std::strerror(errno));
        return;
    }
    // flock, unlike a POSIX record lock, belongs to this open file: a second store in this process
    // opens the file anew and is refused like another process would be.
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            status_ = Status::InUse;
            holder_ = read_holder(fd_);
            reason_ =
                holder_ > 0
                    ? fmt::format("the save directory \"{}\" is in use by process {}", dir.string(), holder_)
                    : fmt::format("the save directory \"{}\" is in use by another process", dir.string());
        } else {
            reason_ = fmt::format("cannot lock \"{}\": {}", path.string(), std::strerror(error));
        }
        release();
        return;
    }
    status_ = Status::Held;
    // Padded to a fixed width and written over the old id in one call, so a reader never sees a
    // partial number.
    const std::string id = fmt::format("{:<20}\n", static_cast<long>(getpid()));
    if (pwrite(fd_, id.data(), id.size(), 0) == static_cast<ssize_t>(id.size())) {
        // An id left from an older, longer format would otherwise trail behind.
        [[maybe_unused]] const int rc = ftruncate(fd_, static_cast<off_t>(id.size()));
    }
}

SaveDirLock::~SaveDirLock() { release(); }

SaveDirLock::SaveDirLock(SaveDirLock&& other) noexcept { *this = std::move(other); }

SaveDirLock& SaveDirLock::operator=(SaveDirLock&& other) noexcept {
    if (this == &other) return *this;
    release();
    fd_ = std::exchange(other.fd_, -1);
    status_ = std::exchange(other.status_, Status::Failed);
    holder_ = std::exchange(other.holder_, 0);
    reason_ = std::move(other.reason_);
    return *this;
}

void SaveDirLock::release() {
    // Closing the only descriptor of the open file drops the lock; the file itself stays, since
    // removing it would let a newcomer lock a file that a waiting opener no longer sees.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace engine
