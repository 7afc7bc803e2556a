#pragma once

#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "game/core/singleton.h"

// The reward item templates the result windows place in their slots, by name.
class Item_Manager : public Singleton<Item_Manager> {
public:
    struct Item {
        std::string itemName;
        engine::Prefab item;
    };

    std::vector<Item> items;

    // The template of the first item of that name; nothing when there is none.
    const engine::Prefab* getItemByName(const std::string& itemName) const;
};
