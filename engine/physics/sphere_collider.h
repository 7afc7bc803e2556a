#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A sphere around the collider's frame; the largest axis of the world scale scales it.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void set_radius(float radius);

protected:
    std::unique_ptr<btCollisionShape> build_shape(const Vec3& scale) const override;
    bool frame_contains(const Vec3& point, const Vec3& scale) const override;

private:
    float scaled_radius(const Vec3& scale) const;
    float radius_ = 0.5f;
};

}  // namespace engine
