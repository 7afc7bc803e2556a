#pragma once

#include <string>

#include "game/core/singleton.h"

// The loading overlay that the server time may release before its own timer does.
// Lower layers find the one manager derived from it through this port (see SingletonThrough).
class PlayGatePort : public Singleton<PlayGatePort> {
public:
    virtual void on_able_to_play_game() = 0;

    static std::string singleton_name() { return "Loading_Manager_Type2"; }

protected:
    PlayGatePort() = default;
};
