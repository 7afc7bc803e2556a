#pragma once

#include "engine/core/script.h"

// Marker: the object that carries it survives scene loads.
class Stayward : public engine::Script {
public:
    void awake() override;
};
