#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

// A map that walks its entries in the order they were first inserted, the way the games expect
// their saved dictionaries to come back. Lookups are linear: saved maps hold a handful of entries.
// Unlike nlohmann's ordered_map it stays copy-assignable, so `map = other_map` just works.
template <typename Key, typename Value>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using size_type = std::size_t;

    OrderedMap() = default;

    // A repeated key keeps its first position and takes the last value, as repeated assignment would.
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const value_type& entry : entries) insert_or_assign(entry.first, entry.second);
    }

    template <typename K>
    requires std::equality_comparable_with<const Key&, const K&> iterator find(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const value_type& e) { return e.first == key; });
    }

    template <typename K>
    requires std::equality_comparable_with<const Key&, const K&> const_iterator find(const K& key)
    const {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const value_type& e) { return e.first == key; });
    }

    template <typename K>
    requires std::equality_comparable_with<const Key&, const K&>
    bool contains(const K& key) const { return find(key) != end(); }

    // Appends a default value when the key is new.
    Value& operator[](const Key& key) {
        auto it = find(key);
        if (it != end()) return it->second;
        return entries_.emplace_back(key, Value{}).second;
    }

    template <typename K>
    requires std::equality_comparable_with<const Key&, const K&> Value& at(const K& key) {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("OrderedMap::at: no such key");
        return it->second;
    }

    template <typename K>
    requires std::equality_comparable_with<const Key&, const K&>
    const Value& at(const K& key) const {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("OrderedMap::at: no such key");
        return it->second;
    }

    // Overwriting keeps the entry where it was; a new key goes last. Returns true when the key is new.
    std::pair<iterator, bool> insert_or_assign(const Key& key, Value value) {
        auto it = find(key);
        if (it != end()) {
            it->second = std::move(value);
            return {it, false};
        }
        entries_.emplace_back(key, std::move(value));
        return {std::prev(entries_.end()), true};
    }

    // Keeps the order of the entries that remain. Returns the number removed (0 or 1).
    template <typename K>
    requires std::equality_comparable_with<const Key&, const K&> size_type erase(const K& key) {
        auto it = find(key);
        if (it == end()) return 0;
        entries_.erase(it);
        return 1;
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_type size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    // Equal when the same entries come in the same order.
    friend bool operator==(const OrderedMap&, const OrderedMap&) = default;

private:
    std::vector<value_type> entries_;
};

}  // namespace engine
