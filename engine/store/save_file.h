#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/store/save_batch.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The save file on disk: one SQLite database in WAL mode holding a single table of typed entries.
// Belongs to one thread at a time; the store opens it and hands it to its writer thread.
class SaveFile {
public:
    enum class Failure {
        None,
        Damaged,   // the file is not a save store, or not a sound one: set it aside
        Busy,      // another program holds the database's lock: try again later
        Unusable,  // the disk, the directory or the file's permissions: try again later
    };
    struct Outcome {
        Failure failure = Failure::None;
        std::string reason;
        bool ok() const { return failure == Failure::None; }
    };

    SaveFile() = default;
    ~SaveFile();
    SaveFile(SaveFile&& other) noexcept;
    SaveFile& operator=(SaveFile&& other) noexcept;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Opens `path`, creating it when missing, and checks it. Nothing is written to an existing file
    // before the check passes, so a damaged one is set aside exactly as it was found.
    Outcome open(const std::filesystem::path& path);
    void close();
    bool is_open() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

    // Replaces `out` with every entry of the file.
    Outcome read_all(StoreView& out);
    // The batch as one transaction: all of it lands or none.
    Outcome commit(const SaveBatch& batch);
    // Makes the file hold exactly `view`, as one transaction.
    Outcome replace_all(const StoreView& view);

    // Moves a damaged file and its journal companions to a timestamped name beside it, so whatever
    // it still holds can be looked at later. Returns the new name, or nullopt with `why` set.
    static std::optional<std::filesystem::path> set_aside(const std::filesystem::path& file,
                                                          std::string& why);

private:
    Outcome fail(int rc);
    // BEGIN IMMEDIATE, an optional wipe, the rows `write_rows` steps, COMMIT; rolled back on failure.
    template <typename WriteRows>
    Outcome transaction(bool wipe, WriteRows&& write_rows);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_all_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* erase_all_ = nullptr;
    std::filesystem::path path_;
};

}  // namespace engine
