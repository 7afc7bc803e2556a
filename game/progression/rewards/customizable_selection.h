#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/singleton.h"

// The rarity-weighted draw without saving, offers or lock: one item per call, taken at once.
class Customizable_Selection : public Singleton<Customizable_Selection> {
public:
    struct Item {
        std::string name;
        int32_t obtainedCount = 0;
        int32_t stock = 0;
        bool depleted() const { return stock <= 0; }
    };
    struct RarityLevel {
        std::string rarity_name;
        float percentage = 0.0f;
        bool ignore_autoadjust_percentage_in_run_time = false;
        std::vector<Item> items;
    };

    std::vector<RarityLevel> rarityLevels;
    bool recalculatePercentagesWhenDepleted = true;

    // One draw: the tier the draw lands in gives one of its items in stock, or nothing.
    void GetRandomItem();
};
