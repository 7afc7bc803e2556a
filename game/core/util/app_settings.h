#pragma once

#include "engine/core/script.h"

// Keeps the screen from dimming while the game runs.
class KeepScreenAwake : public engine::Script {
public:
    void start() override;
};

// Asks the platform for a frame rate above its battery-saving default.
class UnlockFrameRate : public engine::Script {
public:
    int Mobile_targetFrameRate = 60;

    void start() override;
};
