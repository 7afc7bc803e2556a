#include "game/progression/rewards/customizable_selection.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "game/core/util/rarity_shares.h"

void Customizable_Selection::GetRandomItem() {
    std::vector<float> shares;
    std::vector<bool> fixed;
    for (const RarityLevel& tier : rarityLevels) {
        shares.push_back(tier.percentage);
        fixed.push_back(tier.ignore_autoadjust_percentage_in_run_time);
    }
    rarity_shares::adjust_to_total(shares, fixed);
    for (std::size_t i = 0; i < rarityLevels.size(); ++i) rarityLevels[i].percentage = shares[i];

    engine::Random& random = runtime().random();
    const int index = rarity_shares::tier_for(shares, random.range(0.0f, 100.0f));
    // The draw can land in no tier at all. Nothing is given then, but the recalculation below
    // still runs.
    if (index < 0) {
        engine::log::info("Failed to select a rarity level based on the provided percentages.");
    } else {
        RarityLevel& tier = rarityLevels[static_cast<std::size_t>(index)];
        std::vector<Item*> available;
        for (Item& item : tier.items)
            if (item.stock > 0) available.push_back(&item);
        // An empty tier is not drawn again: the call ends without an item.
        if (available.empty()) {
            engine::log::info("No available items left in Rarity: " + tier.rarity_name);
        } else {
            Item& item =
                *available[static_cast<std::size_t>(random.range(0, static_cast<int32_t>(available.size())))];
            // Both counters stop at the limits of their type instead of wrapping round.
            item.obtainedCount = engine::maths::saturating_add(item.obtainedCount, 1);
            item.stock = engine::maths::saturating_sub(item.stock, 1);
            engine::log::info("Obtained Item: " + item.name + " from Rarity: " + tier.rarity_name +
                              ". Stock left: " + std::to_string(item.stock) +
                              ". ObtainedCount: " + std::to_string(item.obtainedCount) +
                              " . Depleted: " + (item.depleted() ? "True" : "False"));
        }
    }
    // Comes after the stock was lowered, so a tier whose last item has just gone already counts as
    // out of stock.
    if (!recalculatePercentagesWhenDepleted) return;
    std::vector<bool> in_stock;
    for (const RarityLevel& tier : rarityLevels)
        in_stock.push_back(
            std::any_of(tier.items.begin(), tier.items.end(), [](const Item& i) { return i.stock > 0; }));
    for (std::size_t i = 0; i < rarityLevels.size(); ++i) shares[i] = rarityLevels[i].percentage;
    rarity_shares::hand_on_depleted(shares, in_stock);
    for (std::size_t i = 0; i < rarityLevels.size(); ++i) rarityLevels[i].percentage = shares[i];
}
