#include "game/progression/bars/level_rule.h"

#include <cmath>

#include "engine/core/maths.h"

namespace level_rule {

bool valid(int32_t initial, float growth) { return initial >= 1 && growth >= 1.0f && std::isfinite(growth); }

int32_t next_requirement(int32_t requirement, float growth) {
    return engine::maths::floor_to_int(growth * static_cast<float>(requirement));
}

Derived derive(int32_t total, int32_t initial, float growth) {
    Derived d;
    int32_t remaining = total;
    int32_t requirement = initial;
    int32_t level = 1;
    while (remaining >= requirement) {
        const int32_t next = next_requirement(requirement, growth);
        if (next == requirement) {
            // A requirement that no longer grows (small ones under a small growth, or one at the
            // int32 limit): the levels it still pays for come in one step, not one by one.
            const int32_t levels = remaining / requirement;
            level = engine::maths::saturating_add(level, levels);
            remaining =
                engine::maths::saturating_sub(remaining, engine::maths::saturating_mul(levels, requirement));
            break;
        }
        remaining = engine::maths::saturating_sub(remaining, requirement);
        requirement = next;
        level = engine::maths::saturating_add(level, 1);
    }
    d.level = level;
    d.max = requirement;
    d.current = remaining;
    return d;
}

}  // namespace level_rule
