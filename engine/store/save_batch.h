#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/store/save_value.h"

namespace engine {

// One value as the file holds it: the type tag it was written with, kept verbatim so that a tag
// this build does not know still reads as a mismatch, and the value column.
struct StoredValue {
    std::string tag;
    save_value::Cell cell;
};

// Hashes std::string and std::string_view alike, so a lookup by view allocates nothing.
struct SaveKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

template <typename V>
using SaveKeyMap = std::unordered_map<std::string, V, SaveKeyHash, std::equal_to<>>;

// Every key of a store with its value.
using StoreView = SaveKeyMap<StoredValue>;

// What one or more consecutive frames changed, committed as one transaction: a wipe first when
// remove_all was called, then the last value of each key changed (nullopt for a removed key).
struct SaveBatch {
    bool clear_all = false;
    SaveKeyMap<std::optional<StoredValue>> changes;
    // The newest frame the batch covers; the store numbers its frames from 1.
    std::uint64_t frame = 0;

    bool empty() const { return !clear_all && changes.empty(); }
    void put(std::string_view key, StoredValue value);
    void erase(std::string_view key);
    void erase_all();
    // Folds in the batch of a later frame, which wins wherever both touch a key. Costs the size of
    // `newer`, so a backlog that grows while the disk is stuck does not make each frame dearer.
    void absorb_newer(SaveBatch&& newer);
    void apply_to(StoreView& view) const;
    // Empties the batch, keeping its buckets for the next frame.
    void reset();
};

}  // namespace engine
