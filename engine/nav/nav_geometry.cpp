#include "engine/nav/nav_geometry.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/log.h"

namespace engine {

bool NavGeometry::add_triangles(std::span<const Vec3> vertices, std::span<const int> indices, NavArea area,
                                const Mat4& to_world) {
    if (indices.size() % 3 != 0) {
        log::engine_error(fmt::format("Walkable geometry refused: {} indices do not make whole triangles.",
                                      indices.size()));
        return false;
    }
    for (const int i : indices) {
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
            log::engine_error(fmt::format("Walkable geometry refused: index {} is outside its {} vertices.",
                                          i, vertices.size()));
            return false;
        }
    }
    const int base = vertex_count();
    vertices_.reserve(vertices_.size() + vertices.size() * 3);
    for (const Vec3& v : vertices) {
        const Vec4 w = to_world * Vec4(v, 1.0f);
        vertices_.insert(vertices_.end(), {w.x, w.y, w.z});
    }
    // A mirroring placement turns every triangle inside out; swap two corners to undo it.
    const bool mirrored = glm::determinant(glm::mat3(to_world)) < 0.0f;
    indices_.reserve(indices_.size() + indices.size());
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        indices_.push_back(base + indices[t]);
        indices_.push_back(base + indices[mirrored ? t + 2 : t + 1]);
        indices_.push_back(base + indices[mirrored ? t + 1 : t + 2]);
    }
    areas_.insert(areas_.end(), indices.size() / 3, area);
    return true;
}

void NavGeometry::add_box(const Vec3& center, const Vec3& size, NavArea area, const Mat4& to_world) {
    const Vec3 h = size * 0.5f;
    const std::array<Vec3, 8> corners{
        center + Vec3{-h.x, -h.y, -h.z}, center + Vec3{h.x, -h.y, -h.z}, center + Vec3{h.x, -h.y, h.z},
        center + Vec3{-h.x, -h.y, h.z},  center + Vec3{-h.x, h.y, -h.z}, center + Vec3{h.x, h.y, -h.z},
        center + Vec3{h.x, h.y, h.z},    center + Vec3{-h.x, h.y, h.z},
    };
    // Each face wound so its normal points out of the box.
    static constexpr std::array<int, 36> kFaces{
        4, 7, 6, 4, 6, 5,  // top
        0, 1, 2, 0, 2, 3,  // bottom
        0, 4, 5, 0, 5, 1,  // -z
        3, 2, 6, 3, 6, 7,  // +z
        0, 3, 7, 0, 7, 4,  // -x
        1, 5, 6, 1, 6, 2,  // +x
    };
    // The indices all lie in 0 to 7 and make 12 whole triangles, so the list passes both checks
    // and the result can be ignored.
    add_triangles(corners, kFaces, area, to_world);
}

void NavGeometry::append(const NavGeometry& other) {
    const int base = vertex_count();
    // Copied unchanged, being in world space already; only the indices need shifting.
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    indices_.reserve(indices_.size() + other.indices_.size());
    for (const int i : other.indices_) indices_.push_back(base + i);
    areas_.insert(areas_.end(), other.areas_.begin(), other.areas_.end());
}

void NavGeometry::clear() {
    vertices_.clear();
    indices_.clear();
    areas_.clear();
}

}  // namespace engine
