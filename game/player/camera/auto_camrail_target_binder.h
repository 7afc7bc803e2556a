#pragma once

#include "engine/core/script.h"

// Binds the camera rig to its own object whenever that object is enabled.
class Auto_Camrail_TargetBinder : public engine::Script {
public:
    void on_enable() override;
};
