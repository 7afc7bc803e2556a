#pragma once

#include "engine/core/maths.h"

namespace engine {

// An axis-aligned rectangle: its lower-left corner and its size.
struct UiRect {
    Vec2 position{0.0f};
    Vec2 size{0.0f};

    Vec2 min() const { return position; }
    Vec2 max() const { return position + size; }
    Vec2 center() const { return position + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    // Lower and left edges inside, upper and right edges outside, so rectangles that touch
    // never both claim a point.
    bool contains(Vec2 point) const;

    friend bool operator==(const UiRect& a, const UiRect& b) = default;
};

}  // namespace engine
