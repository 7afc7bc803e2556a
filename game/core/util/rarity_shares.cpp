#include "game/core/util/rarity_shares.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/maths.h"

namespace rarity_shares {

void adjust_to_total(std::vector<float>& percentages, const std::vector<bool>& fixed) {
    if (percentages.empty()) return;
    float fixed_sum = 0.0f;
    float total = 0.0f;
    std::size_t free_count = 0;
    for (std::size_t i = 0; i < percentages.size(); ++i) {
        total += percentages[i];
        if (fixed[i])
            fixed_sum += percentages[i];
        else
            ++free_count;
    }
    if (free_count == 0) {
        if (engine::maths::approximately(total, 100.0f)) return;
        // 100 / 0 times 0 would make every share NaN.
        if (!(total > 0.0f) || !std::isfinite(total)) return;
        for (float& p : percentages) p = (100.0f / total) * p;
        return;
    }
    if (fixed_sum >= 100.0f) return;
    float free_sum = 0.0f;
    for (std::size_t i = 0; i < percentages.size(); ++i)
        if (!fixed[i]) free_sum += percentages[i];
    if (engine::maths::approximately(free_sum, 0.0f)) {
        const float each = (100.0f - fixed_sum) / static_cast<float>(free_count);
        for (std::size_t i = 0; i < percentages.size(); ++i)
            if (!fixed[i]) percentages[i] = each;
        return;
    }
    const float factor = (100.0f - fixed_sum) / free_sum;
    for (std::size_t i = 0; i < percentages.size(); ++i)
        if (!fixed[i]) percentages[i] = factor * percentages[i];
}

void hand_on_depleted(std::vector<float>& percentages, const std::vector<bool>& in_stock) {
    if (std::all_of(in_stock.begin(), in_stock.end(), [](bool b) { return b; })) return;
    float kept = 0.0f;
    std::size_t keepers = 0;
    for (std::size_t i = 0; i < percentages.size(); ++i) {
        if (!in_stock[i]) {
            percentages[i] = 0.0f;
        } else {
            kept += percentages[i];
            ++keepers;
        }
    }
    if (keepers == 0) return;
    const float extra = (100.0f - kept) / static_cast<float>(keepers);
    for (std::size_t i = 0; i < percentages.size(); ++i)
        if (in_stock[i]) percentages[i] = extra + percentages[i];
}

int tier_for(const std::vector<float>& percentages, float r) {
    float running = 0.0f;
    for (std::size_t i = 0; i < percentages.size(); ++i) {
        running += percentages[i];
        if (running >= r) return static_cast<int>(i);
    }
    return -1;
}

std::vector<float> reachable_widths(const std::vector<float>& percentages) {
    std::vector<float> widths(percentages.size(), 0.0f);
    float running = 0.0f;
    // A draw reaches a tier only above every running sum before it.
    float highest = 0.0f;
    for (std::size_t i = 0; i < percentages.size(); ++i) {
        running += percentages[i];
        const float width = std::min(running, 100.0f) - highest;
        widths[i] = width > 0.0f ? width : 0.0f;  // also 0 for NaN, which poisons every later sum
        highest = std::max(highest, running);
    }
    return widths;
}

}  // namespace rarity_shares
