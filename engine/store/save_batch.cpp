#include "engine/store/save_batch.h"

#include <utility>

namespace engine {

void SaveBatch::put(std::string_view key, StoredValue value) {
    if (auto it = changes.find(key); it != changes.end()) {
        it->second = std::move(value);
    } else {
        changes.emplace(std::string(key), std::move(value));
    }
}

void SaveBatch::erase(std::string_view key) {
    if (auto it = changes.find(key); it != changes.end()) {
        it->second.reset();
    } else {
        changes.emplace(std::string(key), std::nullopt);
    }
}

void SaveBatch::erase_all() {
    changes.clear();
    clear_all = true;
}

void SaveBatch::absorb_newer(SaveBatch&& newer) {
    if (newer.clear_all || empty()) {
        // Nothing of this batch survives a later wipe, and an empty one has nothing to keep.
        std::swap(*this, newer);
        if (frame < newer.frame) frame = newer.frame;
        newer.reset();
        return;
    }
    // Moves the nodes of keys this batch lacks; what stays behind in `newer` are keys both hold.
    changes.merge(newer.changes);
    for (auto& [key, value] : newer.changes) changes.find(key)->second = std::move(value);
    if (frame < newer.frame) frame = newer.frame;
    newer.reset();
}

void SaveBatch::apply_to(StoreView& view) const {
    if (clear_all) view.clear();
    for (const auto& [key, value] : changes) {
        if (value) {
            view.insert_or_assign(key, *value);
        } else if (auto it = view.find(key); it != view.end()) {
            view.erase(it);
        }
    }
}

void SaveBatch::reset() {
    clear_all = false;
    changes.clear();
    frame = 0;
}

}  // namespace engine
