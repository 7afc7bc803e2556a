/*
 * Tests a point against half-open spans, so a zero-sized rectangle contains nothing.
 */
#include "engine/ui/ui_rect.h"

namespace engine {

bool UiRect::contains(Vec2 point) const {
    const Vec2 lo = min();
    const Vec2 hi = max();
    return point.x >= lo.x && point.x < hi.x && point.y >= lo.y && point.y < hi.y;
}

}  // namespace engine
