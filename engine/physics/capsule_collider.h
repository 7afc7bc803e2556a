#pragma once

#include "engine/physics/axis.h"
#include "engine/physics/collider.h"

namespace engine {

// A capsule around the collider's frame along one of its axes. `height` is the full length,
// caps included; below 2 × radius the shape is in effect a sphere of the radius.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void set_radius(float radius);
    float height() const { return height_; }
    void set_height(float height);
    Axis direction() const { return direction_; }
    void set_direction(Axis direction);

    // Inside test for a capsule along `axis` of the given radius and distance between the
    // centres of its caps, for a point relative to its middle.
    static bool capsule_contains(const Vec3& point, Axis axis, float radius, float cap_distance);

protected:
    std::unique_ptr<btCollisionShape> build_shape(const Vec3& scale) const override;
    bool frame_contains(const Vec3& point, const Vec3& scale) const override;

private:
    // Radius and distance between the cap centres at a world scale.
    void scaled(const Vec3& scale, float& radius, float& cap_distance) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

}  // namespace engine
