#pragma once

#include "engine/core/script.h"

// What a creep pays out when it dies, as the creep and the pool see it. The game flow's loot
// manager is the one kind; the creep calls it at the point of its death where the pay-out belongs.
class CreepLoot : public engine::Script {
public:
    // Caches what the pay-out needs; a pooled creep calls it again on every reuse.
    virtual void init_loot() = 0;
    virtual void on_loot() = 0;
};
