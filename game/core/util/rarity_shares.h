#pragma once

#include <vector>

// The percentage arithmetic of the rarity-weighted selections, in single precision. Tiers are
// given in draw order.
namespace rarity_shares {

// Rescales the percentages to add up to 100: fixed tiers keep theirs and the others share what
// is left in proportion, or evenly when they hold nothing. A total that is not positive cannot
// be rescaled and is left alone.
void adjust_to_total(std::vector<float>& percentages, const std::vector<bool>& fixed);

// Hands the share of every tier without stock to the tiers that still have some, evenly.
void hand_on_depleted(std::vector<float>& percentages, const std::vector<bool>& in_stock);

// The tier a draw r in 0..100 lands in: the first whose running sum is at least r; -1 when r lies
// above every running sum.
int tier_for(const std::vector<float>& percentages, float r);

// How much of 0..100 lands in each tier; 0 for tiers no draw can reach (no share, a share after
// the running sum has passed 100, NaN).
std::vector<float> reachable_widths(const std::vector<float>& percentages);

}  // namespace rarity_shares
