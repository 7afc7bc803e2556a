#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

class AI_Health_Creep;
class Custom_Combo_AI_Attack_Type_1;
class Custom_Range_AI_Attack_Type_1;
class Health_Bar_World_Space_Manager;
class CreepLoot;

// Sets up a creep placed straight in the scene, attacks included, when switched on.
class Auto_Init : public engine::Script {
public:
    bool auto_init = false;
    engine::Ref<Health_Bar_World_Space_Manager> health_Bar_World_Space_Manager;
    engine::Ref<AI_Health_Creep> aI_Health_Creep;
    engine::Ref<Custom_Combo_AI_Attack_Type_1> custom_Combo_AI_Attack_IO_Type_1;
    engine::Ref<Custom_Range_AI_Attack_Type_1> custom_Range_AI_Attack_Type_1;
    engine::Ref<CreepLoot> loot_Manager;

    void start() override;
};
