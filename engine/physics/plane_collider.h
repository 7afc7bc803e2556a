#pragma once

#include "engine/physics/collider.h"

namespace engine {

// An infinite plane through the collider's frame, facing the frame's up (+Y); level geometry
// only, never part of a rigid body. Everything behind it counts as inside.
class PlaneCollider : public Collider {
protected:
    std::unique_ptr<btCollisionShape> build_shape(const Vec3& scale) const override;
    bool frame_contains(const Vec3& point, const Vec3& scale) const override;
    bool static_only() const override { return true; }
};

}  // namespace engine
