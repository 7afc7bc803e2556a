#include "engine/physics/mesh_collider.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/bullet_glue.h"

namespace engine {

namespace {

// Bullet's mesh shape reads the triangles in place: the buffers live as long as the shape.
struct MeshBuffers {
    std::vector<btScalar> positions;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

MeshBuffers make_buffers(const TriangleMesh& mesh, const Vec3& scale) {
    MeshBuffers b;
    b.positions.reserve(mesh.vertices.size() * 3);
    for (const Vec3& v : mesh.vertices) {
        b.positions.push_back(v.x * scale.x);
        b.positions.push_back(v.y * scale.y);
        b.positions.push_back(v.z * scale.z);
    }
    b.indices.assign(mesh.indices.begin(), mesh.indices.end());
    // The array keeps raw pointers into both vectors. Returning the struct is fine because moving
    // a vector keeps its storage, but growing one after this point would leave Bullet reading
    // freed memory.
    b.array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(b.indices.size() / 3), b.indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh.vertices.size()), b.positions.data(), static_cast<int>(3 * sizeof(btScalar)));
    return b;
}

// Base order matters: the buffers are built before the Bullet shape that reads them and destroyed
// after it.
class OwnedMeshShape : private MeshBuffers, public btBvhTriangleMeshShape {
public:
    explicit OwnedMeshShape(MeshBuffers buffers)
        : MeshBuffers(std::move(buffers)), btBvhTriangleMeshShape(array.get(), true, true) {}
};

}  // namespace

void MeshCollider::set_mesh(std::shared_ptr<const TriangleMesh> mesh) {
    if (mesh) {
        bool valid = mesh->indices.size() % 3 == 0;
        for (uint32_t i : mesh->indices) valid = valid && i < mesh->vertices.size();
        if (!valid) {
            log::engine_error(fmt::format(
                "The mesh collider of '{}' was given a mesh with bad triangle indices.", object().name()));
            mesh.reset();
        }
    }
    mesh_ = std::move(mesh);
    reshape();
}

std::unique_ptr<btCollisionShape> MeshCollider::build_shape(const Vec3& scale) const {
    // A null shape keeps the collider out of Bullet.
    if (!mesh_ || mesh_->triangle_count() == 0) return nullptr;
    return std::make_unique<OwnedMeshShape>(make_buffers(*mesh_, scale));
}

bool MeshCollider::frame_contains(const Vec3& /*point*/, const Vec3& /*scale*/) const { return false; }

}  // namespace engine
