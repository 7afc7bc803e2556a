#pragma once

#include <cstdint>

#include "engine/core/script.h"

// The side a fighter, creep or chaser fights for. Brains target only other factions; health
// bars and revives pick their fighter by role.
class Info_TAG : public engine::Script {
public:
    enum class role : int32_t { Player = 0, Enemy = 1 };

    int32_t factionID = 0;
    role roletype = role::Player;
};
