#pragma once

#include <cstdint>
#include <string>

#include "game/core/loadout_ports.h"

// The "Absolute_Zero" skill's values: a hit while it is ready deals extra damage and freezes the
// enemy, then the skill cools down.
class Absolute_Zero : public SingletonThrough<Absolute_Zero, AbsoluteZeroPort> {
public:
    // The freeze effect hung on a hit enemy.
    std::string impact_pool_tag;
    bool is_cooldown = false;
    // Seconds since the cooldown began.
    float cooldownTimer = 0.0f;
    float skill_cooldown = 5.0f;
    float debuff_duration = 4.0f;
    float additional_damage_bonus_percentage = 0.3f;
    float frozen_debuff_bonus_additional_percentage_level_1 = 0.2f;
    float frozen_debuff_bonus_additional_percentage_level_2 = 0.25f;
    float frozen_debuff_bonus_additional_percentage_level_3 = 0.3f;

    // The freeze amount of a learned level; 0 for any other level.
    float freeze_amount(int32_t level) const;
    void on_skill_trigger();

    void update() override;
};
