#pragma once

#include "engine/core/script.h"

// The shooter player's health as the fighters, the gun, the death camera and the kill volume see
// it. The health itself lives in the game flow, above both the player and combat, because its
// death stops the gun, ragdolls the body and fails the level or offers the revive.
class ShooterPlayerHealth : public engine::Script {
public:
    bool isDead = false;

    // The damage rounded half to even; a negative one heals without limit.
    virtual void takeDamage(float damage) = 0;
    // Lowers the HUD bar by a hit's damage; a bar already empty or missing stays as it is.
    virtual void lower_hud_bar(float damage) = 0;
};
