#pragma once

#include "game/core/game_identity.h"

namespace combat_ai {

// Whether this build is the given game. A scene without a game manager is none of them, so
// per-game branches simply do not run there.
inline bool game_is(GameType type) {
    return GameIdentity::HasReference() && GameIdentity::Instance().checkGameType(type);
}

}  // namespace combat_ai
