/*
 * Builds a default economy and finds currencies and items by exact id with a linear scan, so the
 * first of any duplicates wins.
 */
#include "engine/online/economy_config.h"

#include <algorithm>

namespace engine {

EconomyConfig EconomyConfig::standard() {
    EconomyConfig config;
    config.currencies.push_back({"COIN", "Coin", 0, std::nullopt});
    config.items.push_back({"BASIC_SWORD", "Basic Sword"});
    return config;
}

// Null when no id matches. The pointer refers into the vector, so adding or removing currencies
// can leave it dangling.
const Currency* EconomyConfig::find_currency(const std::string& id) const {
    auto it =
        std::find_if(currencies.begin(), currencies.end(), [&](const Currency& c) { return c.id == id; });
    return it == currencies.end() ? nullptr : &*it;
}

const InventoryItem* EconomyConfig::find_item(const std::string& id) const {
    auto it = std::find_if(items.begin(), items.end(), [&](const InventoryItem& i) { return i.id == id; });
    return it == items.end() ? nullptr : &*it;
}

}  // namespace engine
