/*
 * Looks up the damage bonus for a skill level: by default level 2 gives 0.4, while 0 or 4 gives
 * none.
 */
#include "game/combat/gun/careless.h"

float Careless::bonus(int32_t level) const {
    switch (level) {
        case 1:
            return careless_damage_bonus_additional_percentage_level_1;
        case 2:
            return careless_damage_bonus_additional_percentage_level_2;
        case 3:
            return careless_damage_bonus_additional_percentage_level_3;
        default:
            return 0.0f;
    }
}
