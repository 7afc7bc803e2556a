#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Currency {
    std::string id;
    std::string name;
    std::int64_t initial = 0;
    std::optional<std::int64_t> max;  // none: no upper bound

    friend bool operator==(const Currency&, const Currency&) = default;
};

struct InventoryItem {
    std::string id;
    std::string name;

    friend bool operator==(const InventoryItem&, const InventoryItem&) = default;
};

// The economy as configured on the service; players see it after a configuration sync.
struct EconomyConfig {
    std::vector<Currency> currencies;
    std::vector<InventoryItem> items;  // in configuration order

    // One currency "COIN" and one item "BASIC_SWORD".
    static EconomyConfig standard();

    const Currency* find_currency(const std::string& id) const;
    const InventoryItem* find_item(const std::string& id) const;
};

}  // namespace engine
