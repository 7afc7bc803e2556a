#pragma once

#include <string>

#include "game/core/singleton.h"

// The loading cover the farm's mode switch raises over the scene.
// Lower layers find the one manager derived from it through this port (see SingletonThrough).
class CoverLoadingPort : public Singleton<CoverLoadingPort> {
public:
    virtual void start_loading() = 0;

    static std::string singleton_name() { return "Loading_And_Disappear"; }

protected:
    CoverLoadingPort() = default;
};
