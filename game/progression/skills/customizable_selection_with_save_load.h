#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/script.h"

// Named items drawn at random, weighted by rarity tiers, from a finite stock that is saved
// together with how often each item was taken. The skill offer and the mystery chest each
// hold one. An optional lock keeps an offer, also across restarts, until something is taken.
class Customizable_Selection_With_Save_Load : public engine::Script {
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
        // A fixed tier keeps its percentage when the others are rescaled.
        bool ignore_autoadjust_percentage_in_run_time = false;
        std::vector<Item> items;
    };
    struct ItemStatus {
        int32_t obtainedCount = 0;
        int32_t stock = 0;
        bool depleted = true;
    };

    bool lock_last_time_random_skill = false;
    bool enable_keep_item_ = false;
    std::vector<std::string> lastSavedItemNames;
    std::vector<RarityLevel> rarityLevels;
    bool recalculatePercentagesWhenDepleted = true;
    // Put in front of the lock and kept-offer keys. Empty by default, so every instance shares
    // them; a scene gives the chest its own so that its takes leave the skill offer alone.
    std::string save_key_prefix;

    // `count` distinct names, or the names still in stock followed by empty entries.
    std::vector<std::string> GetRandomItemNames(int32_t count);
    void ObtainItem(const std::string& itemName);
    ItemStatus GetItemStatusByName(const std::string& itemName) const;
    bool areAllItemsDepleted() const;
    // The first item of that name, tiers in order; nothing when none.
    Item* GetItemByName(const std::string& itemName);

    void load();
    void save();
    void Clear_ItemData();
    void AdjustRarityPercentagesToTotal();
    void RecalculateRarityPercentagesIfDepleted();
    // One name not yet in `chosen`, added to it; nothing (with a log line) when no draw can
    // find one.
    std::optional<std::string> GetUniqueRandomItemName(std::unordered_set<std::string>& chosen);
    void Loadlock_last_time_random_skill_stats();
    void Savelock_last_time_random_skill_stats();
    void LoadLastItemNames();
    void SaveLastItemNames();
    void DeleteLastItemNames();

    void start() override;

private:
    std::string lock_key() const;
    std::string last_names_key() const;
    std::vector<float> percentages() const;
    void set_percentages(const std::vector<float>& values);
    std::vector<std::string> candidates_in(const RarityLevel& tier,
                                           const std::unordered_set<std::string>& chosen) const;
};
