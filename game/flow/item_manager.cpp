#include "game/flow/item_manager.h"

const engine::Prefab* Item_Manager::getItemByName(const std::string& itemName) const {
    for (const Item& entry : items)
        if (entry.itemName == itemName) return entry.item ? &entry.item : nullptr;
    return nullptr;
}
