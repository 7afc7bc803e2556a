#pragma once

#include <cstdint>

#include "game/core/singleton.h"

// Which game this build is, and the save switch that the money, experience, stat and hero
// managers obey.
class GameManager : public Singleton<GameManager> {
public:
    enum class GameType : int32_t {
        Velmora_Quillet = 0,
        Useless = 1,
        Prendak_3D_Shooting_Gun = 2,
        Velmora_Dustrel = 3,
        Harvoc_Fight = 4,
    };

    // Scene data; no code writes it.
    GameType gameType = GameType::Velmora_Quillet;
    bool allow_save = false;
    bool init_when_awake = false;

    bool checkGameType(GameType type) const;
    void reset_level();
};

using GameType = GameManager::GameType;
