#pragma once

#include "engine/core/script.h"

// The health of a fighter: a character with a role whose death ends a fight, counts toward a
// level or opens a revive offer. It subtracts whole numbers; the damage dealers lower the bars.
class AI_Health : public engine::Script {
public:
    float maxHealth = 100.0f;
    // The scene gives a fighter its starting health unless code sets it up.
    float currentHealth = 0.0f;
    bool isDead = false;

    // The damage rounded half to even; dead fighters take none.
    void takeDamage(float damage);
    void Die();
};
