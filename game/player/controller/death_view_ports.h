#pragma once

#include <string>

#include "game/core/singleton.h"

// What the first-person player's death shows: the dead panel and the falling camera. Their
// classes build on the controller folder, so the health manager reaches them through these
// ports; each is the singleton of the one class derived from it (SingletonThrough), so a missing
// one raises its own error and ends the death there, as it always has.

class DeadPanelPort : public Singleton<DeadPanelPort> {
public:
    virtual void ShowDeadPanel() = 0;

    static std::string singleton_name() { return "Show_Dead_UI"; }

protected:
    DeadPanelPort() = default;
};

class FallingCameraPort : public Singleton<FallingCameraPort> {
public:
    virtual void StartFalling() = 0;

    static std::string singleton_name() { return "Camera_Dead"; }

protected:
    FallingCameraPort() = default;
};
