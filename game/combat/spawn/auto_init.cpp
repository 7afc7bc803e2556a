#include "game/combat/spawn/auto_init.h"

#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/creep_loot.h"
#include "game/combat/ai/custom_combo_ai_attack_type_1.h"
#include "game/combat/ai/custom_range_ai_attack_type_1.h"
#include "game/combat/ai/health_bar_world_space_manager.h"

void Auto_Init::start() {
    if (!auto_init) return;
    if (aI_Health_Creep) aI_Health_Creep->init_ai_health();
    if (health_Bar_World_Space_Manager) health_Bar_World_Space_Manager->init();
    if (loot_Manager) loot_Manager->init_loot();
    if (custom_Combo_AI_Attack_IO_Type_1) custom_Combo_AI_Attack_IO_Type_1->init();
    if (custom_Range_AI_Attack_Type_1) custom_Range_AI_Attack_Type_1->init();
}
