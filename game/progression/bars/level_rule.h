#pragma once

#include <cstdint>

// The level rule of the experience and stage bars: level 1 needs `initial` points, each further
// level floor(previous requirement × growth), the product in single precision.
namespace level_rule {

inline constexpr int32_t kDefaultInitial = 600;
inline constexpr float kDefaultGrowth = 1.2f;

struct Derived {
    int32_t level = 1;
    // The requirement of that level, and the points already into it.
    int32_t max = kDefaultInitial;
    int32_t current = 0;
};

// A rule that cannot climb (a first requirement of 0 or less, a growth below 1 or NaN) would
// level up for ever.
bool valid(int32_t initial, float growth);
// The requirement after one of `requirement`, saturating at the int32 range.
int32_t next_requirement(int32_t requirement, float growth);
// Level, requirement and points into the level for a total; the rule must be valid.
Derived derive(int32_t total, int32_t initial, float growth);

}  // namespace level_rule
