#pragma once

#include <cstdint>

#include "game/core/singleton.h"

// The "Careless" skill's values: extra damage against an enemy that is not chasing.
class Careless : public Singleton<Careless> {
public:
    float careless_damage_bonus_additional_percentage_level_1 = 0.3f;
    float careless_damage_bonus_additional_percentage_level_2 = 0.4f;
    float careless_damage_bonus_additional_percentage_level_3 = 0.5f;

    // The bonus of a learned level; 0 for any other level.
    float bonus(int32_t level) const;
};
