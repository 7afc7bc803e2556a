#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

class AI_Health_Creep;
class Health_Bar_World_Space_Manager;
class CreepLoot;

// Sets up a creep placed straight in the scene rather than taken from the pool.
class Auto_Init_AI : public engine::Script {
public:
    engine::Ref<Health_Bar_World_Space_Manager> health_Bar_World_Space_Manager;
    engine::Ref<AI_Health_Creep> aI_Health_Creep;
    engine::Ref<CreepLoot> loot_Manager;

    void start() override;
};
