/*
 * Raises a lasting flag and wakes both kinds of fighter brain present at that moment. Brains
 * created afterwards are not reached; Boss_Spawner reads the flag for its own.
 */
#include "game/combat/spawn/fight.h"

#include "engine/core/runtime.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"

void Fight::onfight() {
    is_on_fight = true;
    engine::Runtime& rt = runtime();
    for (Custom_Slender_AI_IO_Type_1* brain : rt.find_all<Custom_Slender_AI_IO_Type_1>())
        brain->on_off = true;
    for (Custom_Combo_AI_Type_1* brain : rt.find_all<Custom_Combo_AI_Type_1>()) brain->on_off = true;
}
