/*
 * Revives the brawler brain in the first update that finds it dead while the health no longer is.
 */
#include "scenes/quillet/hero_get_up.h"

#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"

namespace scenes::quillet {

void HeroGetUp::update() {
    auto* brain = get<Custom_Slender_AI_IO_Type_1>();
    const auto* health = get<AI_Health>();
    if (brain && health && brain->is_dead && !health->isDead) brain->revive();
}

}  // namespace scenes::quillet
