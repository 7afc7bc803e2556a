#include "game/combat/spawn/auto_init_ai.h"

#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/creep_loot.h"
#include "game/combat/ai/health_bar_world_space_manager.h"

void Auto_Init_AI::start() {
    if (aI_Health_Creep) aI_Health_Creep->init_ai_health();
    if (health_Bar_World_Space_Manager) health_Bar_World_Space_Manager->init();
    if (loot_Manager) loot_Manager->init_loot();
}
