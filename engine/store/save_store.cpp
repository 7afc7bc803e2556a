#include "engine/store/save_store.h"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/store/save_batch.h"
#include "engine/store/save_dir_lock.h"
#include "engine/store/save_file.h"
#include "engine/store/save_writer.h"

namespace engine {

namespace fs = std::filesystem;
using save_value::Cell;

namespace {

fs::path home_dir() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    // The strings in `entry` point into `buffer`, so the directory is copied into the returned
    // path before the buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

struct SaveStore::Impl {
    fs::path dir;   // the requested save directory; empty for in_memory()
    fs::path file;  // the open file; empty while in memory
    std::optional<std::string> in_use;
    std::string fallback_reason;  // why saves stay in memory; empty while they reach a file
    StoreView view;
    // Changes of the frame being played; handed to the writer at its end.
    SaveBatch pending;
    std::uint64_t frame = 0;
    // Declared before the writer, so the directory stays locked until the writer has stopped.
    std::optional<SaveDirLock> lock;
    std::unique_ptr<SaveWriter> writer;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ~Impl() {
        if (!writer) return;
        end_frame();
        if (!writer->flush()) {
            log::engine_error(fmt::format(
                "Save store: closing with saves not written to \"{}\"; the file keeps an earlier frame.",
                file.string()));
        }
        writer.reset();
    }

    void end_frame() {
        if (!writer || pending.empty()) return;
        pending.frame = ++frame;
        writer->submit(pending);
    }

    void open_dir() {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (!ec && !fs::is_directory(dir, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
        if (ec) {
            fall_back(ec.message());
            return;
        }
        // Nothing is read or checked before the lock: a second launch must not set aside, as damaged,
        // a file the first is writing.
        lock.emplace(dir);
        if (lock->status() != SaveDirLock::Status::Held) {
            const SaveDirLock refused = std::move(*lock);
            lock.reset();
            if (refused.status() == SaveDirLock::Status::InUse) {
                in_use = refused.reason();
                fallback_reason = *in_use;
                log::engine_error(fmt::format("Save store: {}; saves last only for this session.", *in_use));
            } else {
                fall_back(refused.reason());
            }
            return;
        }
        const fs::path path = dir / file_name;
        SaveFile save_file;
        SaveFile::Outcome outcome = open_checked(save_file, path);
        if (outcome.ok()) {
            outcome = save_file.read_all(view);
            if (outcome.failure == SaveFile::Failure::Damaged) {
                save_file.close();
                outcome = replace_damaged(path, outcome.reason) ? save_file.open(path) : in_the_way();
            }
        }
        if (!outcome.ok()) {
            view.clear();
            lock.reset();
            fall_back(outcome.reason);
            return;
        }
        file = path;
        writer = std::make_unique<SaveWriter>(std::move(save_file), view);
    }

    // Opens the file, setting it aside and starting afresh when it is damaged.
    SaveFile::Outcome open_checked(SaveFile& save_file, const fs::path& path) {
        SaveFile::Outcome outcome = save_file.open(path);
        if (outcome.failure != SaveFile::Failure::Damaged) return outcome;
        return replace_damaged(path, outcome.reason) ? save_file.open(path) : in_the_way();
    }

    static SaveFile::Outcome in_the_way() {
        return {SaveFile::Failure::Unusable, "the damaged file is in the way"};
    }

    // Returns false when the file could not be moved.
    bool replace_damaged(const fs::path& path, const std::string& reason) {
        std::string why;
        const auto aside = SaveFile::set_aside(path, why);
        if (!aside) {
            log::engine_error(fmt::format("Save store: \"{}\" is damaged ({}) and could not be moved aside ({}).",
                                   path.string(), reason, why));
            return false;
        }
        log::engine_error(
            fmt::format("Save store: \"{}\" is damaged ({}); moved it to \"{}\" and started a fresh save.",
                        path.string(), reason, aside->string()));
        return true;
    }

    void fall_back(const std::string& reason) {
        fallback_reason = reason;
        log::engine_error(
            fmt::format("Save store: cannot keep saves in \"{}\" ({}); saves last only for this session.",
                        dir.string(), reason));
    }
};

fs::path SaveStore::default_dir() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
        const fs::path base(data);
        // Relative values are invalid by the XDG rules and must be ignored.
        if (base.is_absolute()) return base / "arena";
    }
    return home_dir() / ".local" / "share" / "arena";
}

SaveStore::SaveStore(const fs::path& dir) : impl_(std::make_unique<Impl>()) {
    impl_->dir = dir;
    impl_->open_dir();
}

SaveStore::SaveStore(MemoryTag) : impl_(std::make_unique<Impl>()) {}

SaveStore SaveStore::in_memory() { return SaveStore(MemoryTag{}); }

SaveStore::~SaveStore() = default;
// A moved-from store has a null impl_, so the public methods check for it before use.
SaveStore::SaveStore(SaveStore&&) noexcept = default;
SaveStore& SaveStore::operator=(SaveStore&&) noexcept = default;

bool SaveStore::is_in_memory() const { return !impl_ || impl_->file.empty(); }

const fs::path& SaveStore::file_path() const {
    // Gives the returned reference something lasting to refer to when there is no Impl.
    static const fs::path none;
    return impl_ ? impl_->file : none;
}

std::string SaveStore::fallback_reason() const { return impl_ ? impl_->fallback_reason : std::string(); }

const std::optional<std::string>& SaveStore::dir_in_use() const {
    static const std::optional<std::string> none;
    return impl_ ? impl_->in_use : none;
}

void SaveStore::save(std::string_view key, std::string_view text) {
    write(key, SaveType::Text, Cell{std::string(text)});
}

std::string SaveStore::load(std::string_view key, std::string_view fallback) const {
    // Passing a std::string selects the template overload, so this does not call itself.
    return load(key, std::string(fallback));
}

void SaveStore::write(std::string_view key, SaveType type, Cell cell) {
    if (!impl_) return;
    const std::string_view tag = to_string(type);
    if (impl_->writer) impl_->pending.put(key, StoredValue{std::string(tag), cell});
    if (auto it = impl_->view.find(key); it != impl_->view.end()) {
        it->second.tag = tag;
        it->second.cell = std::move(cell);
    } else {
        impl_->view.emplace(std::string(key), StoredValue{std::string(tag), std::move(cell)});
    }
}

const Cell* SaveStore::read(std::string_view key, SaveType type) const {
    if (!impl_) return nullptr;
    const auto it = impl_->view.find(key);
    if (it == impl_->view.end()) return nullptr;
    if (it->second.tag != to_string(type)) {
        log::engine_warning(fmt::format("Save store: key \"{}\" was saved as {} but read as {}; using the default.",
                                 key, it->second.tag, to_string(type)));
        return nullptr;
    }
    return &it->second.cell;
}

void SaveStore::warn_unreadable(std::string_view key, SaveType type) const {
    log::engine_warning(fmt::format("Save store: key \"{}\" holds an unreadable {} value; using the default.", key,
                             to_string(type)));
}

bool SaveStore::has(std::string_view key) const { return impl_ && impl_->view.contains(key); }

void SaveStore::remove(std::string_view key) {
    if (!impl_) return;
    const auto it = impl_->view.find(key);
    if (it == impl_->view.end()) return;
    impl_->view.erase(it);
    if (impl_->writer) impl_->pending.erase(key);
}

void SaveStore::remove_all() {
    if (!impl_) return;
    impl_->view.clear();
    if (impl_->writer) impl_->pending.erase_all();
}

void SaveStore::end_frame() {
    if (impl_) impl_->end_frame();
}

bool SaveStore::flush() {
    if (!impl_ || !impl_->writer) return true;
    impl_->end_frame();
    return impl_->writer->flush();
}

}  // namespace engine
