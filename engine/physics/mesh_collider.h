#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

// Triangles as shared vertex positions and three indices per triangle. A face is seen from
// the side where its corners run counter-clockwise; rays do not hit it from behind.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;

    std::size_t triangle_count() const { return indices.size() / 3; }
};

// Static level geometry from a triangle mesh, which may be shared by many colliders. Never
// part of a rigid body; a mesh has no inside. Without triangles it stays out of the world.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    // Indices past the vertices, or a count not a multiple of three, leave the mesh out with
    // a logged error.
    void set_mesh(std::shared_ptr<const TriangleMesh> mesh);

protected:
    std::unique_ptr<btCollisionShape> build_shape(const Vec3& scale) const override;
    bool frame_contains(const Vec3& point, const Vec3& scale) const override;
    bool static_only() const override { return true; }

private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace engine
