#pragma once

#include <cstdint>
#include <string>

#include "engine/core/script.h"

namespace scenes::quillet {

// What the farm has yielded so far in this launch.
struct FarmTally {
    int32_t monsters_farmed = 0;
    int32_t coins_earned = 0;
    int32_t bosses_farmed = 0;
};

// The farm's side of a monster's life: each hand-out from the pool brings the monster back on
// its feet (the pool's own reset knows only the shooter's tags), and a fallen monster lies a
// moment, pays its profit and experience, frees its place and goes back to its pool.
class FarmMonster : public engine::Script {
public:
    std::string pool_tag;
    int32_t profit = 0;
    // Experience for the player's bar.
    int32_t exp = 0;
    // A boss frees its place with the boss spawner; the farm's monsters with the spawner.
    bool boss = false;
    // Every this many farmed monsters a boss comes in; 0 for never.
    int32_t boss_every = 0;
    // Game seconds a fallen monster stays on the field.
    float corpse_time = 1.5f;

    void on_enable() override;
    void update() override;

private:
    float dead_for_ = 0.0f;
    bool paid_ = false;
};

}  // namespace scenes::quillet
