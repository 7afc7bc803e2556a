#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"

// Which side a fighter, creep or chaser fights for. Brains only ever target a character of
// another faction; revives act on the Player role alone.
class Info_TAG : public engine::Component {
public:
    enum class role : int32_t { Player = 0, Enemy = 1 };

    int32_t factionID = 0;
    role roletype = role::Player;

    // "Player" or "Enemy", as the role is named in log lines.
    static std::string_view role_name(role value);
};
