#pragma once

#include <string>

// One row of the block table: holds up to `time` seconds count as this type, which takes away
// `damageReductionPercentage` (0..1) of the damage.
struct BlockTypeTiming {
    std::string typeName;
    float time = 0.0f;
    float damageReductionPercentage = 0.0f;
};
