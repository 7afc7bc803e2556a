#pragma once

#include <cstdint>
#include <string>

#include "game/core/singleton.h"

// The shooter's level counter as the player's death reads it.
// Lower layers find the one manager derived from it through this port (see SingletonThrough).
class LevelNumberPort : public Singleton<LevelNumberPort> {
public:
    // The number of the next level to play.
    virtual int32_t current_level_id() const = 0;

    static std::string singleton_name() { return "Level_Manager"; }

protected:
    LevelNumberPort() = default;
};
