#include "engine/media/terrain.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

bool Terrain::set_alphamap(int width, int height, std::vector<float> weights) {
    const auto expected = static_cast<std::size_t>(width < 0 ? 0 : width) *
                          static_cast<std::size_t>(height < 0 ? 0 : height) * layers.size();
    if (width <= 0 || height <= 0 || weights.size() != expected) {
        log::engine_error(
            fmt::format("Terrain '{}': a {}x{} splat map of {} layers needs {} weights, not {}.",
                        object().name(), width, height, layers.size(), expected, weights.size()));
        return false;
    }
    width_ = width;
    height_ = height;
    weights_ = std::move(weights);
    return true;
}

float Terrain::weight(int x, int z, int layer) const {
    if (x < 0 || z < 0 || x >= width_ || z >= height_ || layer < 0 ||
        layer >= static_cast<int>(layers.size()))
        return 0.0f;
    const auto index =
        (static_cast<std::size_t>(z) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
            layers.size() +
        static_cast<std::size_t>(layer);
    return index < weights_.size() ? weights_[index] : 0.0f;
}

void Terrain::alphamap_cell(const Vec3& world, int& x, int& z) const {
    const Vec3 origin = object().transform().position();
    // For an extent of 100 and 50 cells, an offset of 30 gives cell 15, -5 gives 0 and 120 gives
    // 49.
    const auto cell = [](float offset, float extent, int count) {
        if (count <= 0 || !(extent != 0.0f)) return 0;
        const double scaled = static_cast<double>(offset) / static_cast<double>(extent) * count;
        if (!std::isfinite(scaled)) return 0;
        const auto index = static_cast<long long>(std::trunc(scaled));
        return static_cast<int>(index < 0 ? 0 : (index >= count ? count - 1 : index));
    };
    x = cell(world.x - origin.x, size.x, width_);
    z = cell(world.z - origin.z, size.z, height_);
}

}  // namespace engine
