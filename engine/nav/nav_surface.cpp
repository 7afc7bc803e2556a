#include "engine/nav/nav_surface.h"

#include <utility>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_world.h"

namespace engine {

void NavSurface::add_mesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    meshes_.push_back({std::move(vertices), std::move(indices)});
}

void NavSurface::add_box(const Vec3& center, const Vec3& size) { boxes_.push_back({center, size}); }

void NavSurface::clear() {
    meshes_.clear();
    boxes_.clear();
}

void NavSurface::append_to(NavGeometry& out) const {
    const Mat4 to_world = transform().local_to_world();
    for (const Mesh& m : meshes_) out.add_triangles(m.vertices, m.indices, area_, to_world);
    for (const Box& b : boxes_) out.add_box(b.center, b.size, area_, to_world);
}

// The world must exist before the scene-loaded signal, or it would miss the first build.
void NavSurface::awake() { runtime().system<NavWorld>(); }

}  // namespace engine
