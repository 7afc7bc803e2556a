#pragma once

#include <cstdint>
#include <string>

#include "game/core/singleton.h"

// Which of the five games this build is.
enum class GameType : int32_t {
    Velmora_Quillet = 0,
    Useless = 1,
    Prendak_3D_Shooting_Gun = 2,
    Velmora_Dustrel = 3,
    Harvoc_Fight = 4,
};

// What the layers below the game flow may know of the scene's game manager: which game this is
// and the save switch. The game manager is the only class derived from it, so looking it up here
// finds the same object, through the same cached reference, as looking up the game manager.
class GameIdentity : public Singleton<GameIdentity> {
public:
    // Scene data; only the tutorial turns saving on.
    GameType gameType = GameType::Velmora_Quillet;
    bool allow_save = false;

    bool checkGameType(GameType type) const { return gameType == type; }

    // A scene without a game manager is none of the games, so per-game branches do not run.
    static bool game_is(GameType type) { return HasReference() && Instance().checkGameType(type); }

    // The missing-reference error names the manager the scene lacks.
    static std::string singleton_name() { return "GameManager"; }

protected:
    GameIdentity() = default;
};
