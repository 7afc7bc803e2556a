#include "game/combat/ai/custom_range_ai_type_1.h"

#include <limits>

void Custom_Range_AI_Type_1::on_get_hit() {
    if (is_dead || !enable_ai_when_get_hit) return;
    on_off = true;
    chase_distance = std::numeric_limits<float>::infinity();
}
