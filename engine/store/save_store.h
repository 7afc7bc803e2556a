#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/record.h"
#include "engine/store/save_value.h"

namespace engine {

// The games' typed key-value save store: one SQLite file in a save directory, or memory alone
// for tests. Game thread only; a file store runs one writer thread of its own.
//
// Each value keeps the type it was written with. Reading it back as another type, or finding a
// payload that cannot be decoded, yields the caller's default and a warning.
//
// Saves are frame-atomic. `save`, `remove` and `remove_all` change the store's view at once, so the
// next read sees them, and cost no disk access. `end_frame` hands everything changed since the
// last one to the writer thread, which commits it as one transaction (WAL journal, full sync);
// the Runtime's store service calls it after every frame, after all of the frame's hooks. A frame
// is thus on disk completely or not at all: after a crash or power loss the file holds the state
// at the end of some frame, and never half of a level clear or of a purchase.
//
// The loss bound: a crash loses the frames whose commit had not completed, which is the frame
// being played plus the frames handed over since the last commit finished; normally one commit's
// time, a few milliseconds. While commits fail (a full disk, another program holding the
// database's lock) the frames since the last good commit are kept in memory, folded into one batch
// and retried, and a crash meanwhile loses them all; the failure is logged as one error line.
// Nothing is ever dropped from memory. The game thread waits for the disk only in `flush` and when
// the store closes (at quit), which flushes.
//
// One store per save directory: a file store locks the directory (SaveDirLock) before it reads or
// checks anything. A store refused the lock keeps its saves in memory, touches nothing in the
// directory, logs an error and says why in `dir_in_use`, so that a runner can refuse to start.
//
// I/O trouble never throws: a damaged file, found on opening or by a commit, is set aside and a
// fresh one opened (a commit's fresh file gets everything the store holds); an unusable directory
// falls back to memory; failed commits are logged as errors and retried.
//
// Overloads take exact types: `save("coins", 5)` is int32, `save("stamp", std::int64_t{ms})` is
// int64, `save("volume", 0.5f)` is float; a double or an unsigned does not compile. A string
// literal is text. Arrays of records are `std::vector<R>` for a type R with a RecordLayout.
class SaveStore {
public:
    static constexpr std::string_view file_name = "save.db";

    // $XDG_DATA_HOME/arena when that is set to an absolute path, ~/.local/share/arena otherwise.
    static std::filesystem::path default_dir();

    // Opens (or creates) `dir`/save.db, creating the directory as needed, and reads it whole.
    explicit SaveStore(const std::filesystem::path& dir);

    // A store that lives only as long as the object.
    static SaveStore in_memory();

    // Flushes, then stops the writer; changes that still cannot be written are logged as an error.
    ~SaveStore();
    SaveStore(SaveStore&&) noexcept;
    SaveStore& operator=(SaveStore&&) noexcept;
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // True for in_memory() stores and for file stores that had to fall back to memory.
    bool is_in_memory() const;
    // Why a store opened on a directory keeps its saves in memory; empty while they reach the
    // file, and for in_memory() stores.
    std::string fallback_reason() const;
    // The database file; empty while the store is in memory.
    const std::filesystem::path& file_path() const;
    // Set when another store, in this process or another, holds the save directory: the text
    // names the directory and the holder's process id. This store is then in memory.
    const std::optional<std::string>& dir_in_use() const;

    // The value is in the view at once and reaches the file with the frame's commit.
    template <SaveValue T>
    void save(std::string_view key, const T& value);
    void save(std::string_view key, std::string_view text);
    template <Record R>
    void save(std::string_view key, const std::vector<R>& records);

    // The stored value, or `fallback` when the key is missing, holds another type (warning) or
    // cannot be decoded (warning).
    template <SaveValue T>
    T load(std::string_view key, const T& fallback) const;
    std::string load(std::string_view key, std::string_view fallback) const;
    template <Record R>
    std::vector<R> load(std::string_view key, const std::vector<R>& fallback) const;

    bool has(std::string_view key) const;
    void remove(std::string_view key);
    void remove_all();

    // Ends a frame: what changed since the last call is handed to the writer as one commit.
    // Returns at once. A store used without a Runtime calls it itself.
    void end_frame();
    // Ends the frame and waits until everything saved so far is on disk. False when commits have
    // been failing for a while (the error is logged; the changes stay queued and retried).
    // True at once for a store in memory.
    bool flush();

private:
    struct Impl;
    struct MemoryTag {};
    explicit SaveStore(MemoryTag);

    void write(std::string_view key, SaveType type, save_value::Cell cell);
    // Missing or mismatched (warned) values give null; the cell lasts until the next change.
    const save_value::Cell* read(std::string_view key, SaveType type) const;
    void warn_unreadable(std::string_view key, SaveType type) const;

    std::unique_ptr<Impl> impl_;
};

template <SaveValue T>
void SaveStore::save(std::string_view key, const T& value) {
    write(key, SaveTraits<T>::type, save_value::encode(value));
}

template <Record R>
void SaveStore::save(std::string_view key, const std::vector<R>& records) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const R& record : records) array.push_back(record_codec::encode(record));
    write(key, SaveType::Records, save_value::encode_json(array));
}

template <SaveValue T>
T SaveStore::load(std::string_view key, const T& fallback) const {
    const save_value::Cell* cell = read(key, SaveTraits<T>::type);
    if (!cell) return fallback;
    T value{};
    if (!save_value::decode(*cell, value)) {
        warn_unreadable(key, SaveTraits<T>::type);
        return fallback;
    }
    return value;
}

template <Record R>
std::vector<R> SaveStore::load(std::string_view key, const std::vector<R>& fallback) const {
    const save_value::Cell* cell = read(key, SaveType::Records);
    if (!cell) return fallback;
    const auto json = save_value::decode_json(*cell);
    std::vector<R> records;
    bool ok = json && json->is_array();
    if (ok) {
        records.reserve(json->size());
        for (const auto& item : *json) {
            R record{};
            if (!record_codec::decode(item, record)) {
                ok = false;
                break;
            }
            records.push_back(std::move(record));
        }
    }
    if (!ok) {
        warn_unreadable(key, SaveType::Records);
        return fallback;
    }
    return records;
}

}  // namespace engine
