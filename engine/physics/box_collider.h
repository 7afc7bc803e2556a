#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box of `size` (full edge lengths) around the collider's frame.
class BoxCollider : public Collider {
public:
    const Vec3& size() const { return size_; }
    // Negative edges are taken as their magnitude.
    void set_size(const Vec3& size);

protected:
    std::unique_ptr<btCollisionShape> build_shape(const Vec3& scale) const override;
    bool frame_contains(const Vec3& point, const Vec3& scale) const override;

private:
    Vec3 size_{1.0f};
};

}  // namespace engine
