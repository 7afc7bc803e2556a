/*
 * Turns an alignment into fractions by index arithmetic on the enum.
 */
#include "engine/ui/alignment.h"

namespace engine {

Vec2 alignment_from_top_left(Alignment alignment) {
    // Relies on the enumerators staying in rows of three: LowerCenter is 7, so 7 % 3 = 1 gives x
    // 0.5 and 7 / 3 = 2 gives y 1.
    const int i = static_cast<int>(alignment);
    return Vec2{static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
