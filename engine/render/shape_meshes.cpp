#include "engine/render/shape_meshes.h"

#include <cmath>

namespace engine {

namespace {

constexpr int kSegments = 16;
// Even, so the equator is a ring and no face crosses it.
constexpr int kRings = 8;

Vec3 on_sphere(int ring, int segment) {
    const float theta = maths::kPi * static_cast<float>(ring) / kRings;  // from +Y down
    const float phi = 2.0f * maths::kPi * static_cast<float>(segment % kSegments) / kSegments;
    return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

ShapeMeshes build() {
    ShapeMeshes m;
    const Vec3 c[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                       {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
    const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7},
                             {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    for (const auto& f : faces)
        for (int i : {f[0], f[1], f[2], f[0], f[2], f[3]}) m.cube.push_back(c[i]);

    auto band = [&m](int ring) {
        for (int s = 0; s < kSegments; ++s) {
            const Vec3 a = on_sphere(ring, s), b = on_sphere(ring, s + 1);
            const Vec3 d = on_sphere(ring + 1, s), e = on_sphere(ring + 1, s + 1);
            if (ring != 0) m.sphere.insert(m.sphere.end(), {a, b, e});
            if (ring + 1 != kRings) m.sphere.insert(m.sphere.end(), {a, e, d});
        }
    };
    for (int ring = 0; ring < kRings / 2; ++ring) band(ring);
    m.upper_count = m.sphere.size();
    for (int ring = kRings / 2; ring < kRings; ++ring) band(ring);
    for (int s = 0; s <= kSegments; ++s) m.equator.push_back(on_sphere(kRings / 2, s));
    return m;
}

}  // namespace

const ShapeMeshes& ShapeMeshes::get() {
    static const ShapeMeshes meshes = build();
    return meshes;
}

}  // namespace engine
