#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/maths.h"

namespace engine {

// A polyline through given points, in world space or in the object's own space.
class LineRenderer : public Component {
public:
    int position_count() const { return static_cast<int>(positions_.size()); }
    // Growing adds points at the origin; negative counts are taken as 0.
    void set_position_count(int count);
    // Out-of-range indices are refused with a logged error.
    Vec3 position(int index) const;
    void set_position(int index, const Vec3& position);
    const std::vector<Vec3>& positions() const { return positions_; }
    void set_positions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
    // The points placed in the world, whichever space they are given in.
    std::vector<Vec3> world_positions() const;

    bool world_space = true;
    bool loop = false;
    float start_width = 1.0f;
    float end_width = 1.0f;
    Color start_color{1.0f, 1.0f, 1.0f, 1.0f};
    Color end_color{1.0f, 1.0f, 1.0f, 1.0f};

private:
    bool in_range(int index, const char* what) const;

    std::vector<Vec3> positions_;
};

}  // namespace engine
