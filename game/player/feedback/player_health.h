#pragma once

#include "engine/core/script.h"

// The shooter player's health. The gun and the reload stop working while it reads dead.
class Player_Health : public engine::Script {
public:
    bool isDead = false;
};
