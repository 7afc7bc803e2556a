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

// The games' typed key-value save store: one SQLite file in a save directory, or a private
// in-memory database for tests. Game thread only; it starts no threads.
//
// Each value keeps the type it was written with. Reading it back as another type, or finding a
// payload that cannot be decoded, yields the caller's default and a warning. Every save is
// committed (WAL journal, full sync) before `save` returns, so a crash loses nothing already saved.
// I/O trouble never throws: a damaged file is set aside and a fresh one opened, an unusable
// directory falls back to memory, and failed writes are logged as errors.
//
// Overloads take exact types: `save("coins", 5)` is int32, `save("stamp", std::int64_t{ms})` is
// int64, `save("volume", 0.5f)` is float; a double or an unsigned does not compile. A string
// literal is text. Arrays of records are `std::vector<R>` for a type R with a RecordLayout.
class SaveStore {
public:
    static constexpr std::string_view file_name = "save.db";

    // $XDG_DATA_HOME/arena when that is set to an absolute path, ~/.local/share/arena otherwise.
    static std::filesystem::path default_dir();

    // Opens (or creates) `dir`/save.db, creating the directory as needed.
    explicit SaveStore(const std::filesystem::path& dir);

    // A store that lives only as long as the object.
    static SaveStore in_memory();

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

    // Returns true once the value is committed; false (with an error logged) when it could not be.
    template <SaveValue T>
    bool save(std::string_view key, const T& value);
    bool save(std::string_view key, std::string_view text);
    template <Record R>
    bool save(std::string_view key, const std::vector<R>& records);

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

private:
    struct Impl;
    struct MemoryTag {};
    explicit SaveStore(MemoryTag);

    bool write(std::string_view key, SaveType type, const save_value::Cell& cell);
    // Missing, mismatched (warned) or unreadable rows give nullopt.
    std::optional<save_value::Cell> read(std::string_view key, SaveType type) const;
    void warn_unreadable(std::string_view key, SaveType type) const;

    std::unique_ptr<Impl> impl_;
};

template <SaveValue T>
bool SaveStore::save(std::string_view key, const T& value) {
    return write(key, SaveTraits<T>::type, save_value::encode(value));
}

template <Record R>
bool SaveStore::save(std::string_view key, const std::vector<R>& records) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const R& record : records) array.push_back(record_codec::encode(record));
    return write(key, SaveType::Records, save_value::encode_json(array));
}

template <SaveValue T>
T SaveStore::load(std::string_view key, const T& fallback) const {
    const auto cell = read(key, SaveTraits<T>::type);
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
    const auto cell = read(key, SaveType::Records);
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
