#include "engine/media/line_renderer.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

void LineRenderer::set_position_count(int count) {
    positions_.resize(static_cast<std::size_t>(std::max(0, count)), Vec3{0.0f});
}

bool LineRenderer::in_range(int index, const char* what) const {
    if (index >= 0 && index < position_count()) return true;
    log::engine_error(fmt::format("The line renderer on '{}' cannot {} point {}: it has {}.", object().name(),
                                  what, index, position_count()));
    return false;
}

Vec3 LineRenderer::position(int index) const {
    return in_range(index, "read") ? positions_[static_cast<std::size_t>(index)] : Vec3{0.0f};
}

void LineRenderer::set_position(int index, const Vec3& position) {
    if (in_range(index, "set")) positions_[static_cast<std::size_t>(index)] = position;
}

// Object-space points go through the transform as it stands now, so the result is out of date once
// the object moves.
std::vector<Vec3> LineRenderer::world_positions() const {
    if (world_space) return positions_;
    std::vector<Vec3> out;
    out.reserve(positions_.size());
    for (const Vec3& p : positions_) out.push_back(transform().transform_point(p));
    return out;
}

}  // namespace engine
