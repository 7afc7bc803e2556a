#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/maths.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

// Base of every collider component. A collider is in the world while it is enabled on an
// object active in hierarchy; disabled, it is invisible to queries and touches nothing.
//
// Its frame is its object's placement moved by `centre` (in the object's scaled space); the
// object's world scale is baked into the shape, so the scale may change at any time. A
// solid collider on or under an object with a rigid body becomes part of that body (the
// nearest one up the hierarchy, chosen when the collider enters the world); a trigger
// follows that body but stays a volume of its own.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool is_trigger() const { return trigger_; }
    void set_trigger(bool trigger);
    const Vec3& centre() const { return centre_; }
    void set_centre(const Vec3& centre);
    // Surface response, combined by product with what it touches.
    float friction() const { return friction_; }
    void set_friction(float friction);
    float bounciness() const { return bounciness_; }
    void set_bounciness(float bounciness);

    bool in_world() const { return world_ != nullptr; }
    // World-space box around the shape; for a collider out of the world, an empty box at
    // its frame's origin.
    Bounds bounds() const;
    Vec3 closest_point_on_bounds(const Vec3& point) const;
    // The body this collider moves with, or null for static geometry.
    RigidBody* attached_body() const;
    // Whether a world point lies inside the shape (faces included). Meshes have no inside;
    // a plane's inside is the half space behind it.
    bool contains_point(const Vec3& world_point) const;

    // The frame the shape is built in, as placed now.
    Vec3 frame_position() const;
    Quat frame_rotation() const;

    void on_enable() override;
    void on_disable() override;

protected:
    // The shape for a world scale (absolute values), centred on the collider's frame.
    virtual std::unique_ptr<btCollisionShape> build_shape(const Vec3& scale) const = 0;
    // The inside test for a point in the frame, at a world scale (absolute values).
    virtual bool frame_contains(const Vec3& point, const Vec3& scale) const = 0;
    // Level geometry that never joins a rigid body.
    virtual bool static_only() const { return false; }
    // Whether the frame turns with the object; an upright character capsule does not.
    virtual bool turns_with_object() const { return true; }
    // Whether this collider takes part in the world at all (a scripted stand-in does not).
    virtual bool has_world_presence() const { return true; }
    // Moves by itself without a rigid body (a capsule mover): raises trigger hooks, and keeps
    // out of contact hooks.
    virtual bool self_moving() const { return false; }
    // Parameters changed: the shape is rebuilt before the world is next used.
    void reshape();
    // The frame moved without its object moving (a new centre).
    void replace();
    PhysicsWorld* world() const { return world_; }
    btCollisionObject* standalone_object() const { return standalone_.get(); }

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    bool trigger_ = false;
    Vec3 centre_{0.0f};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;

    // Kept by the world while the collider is in it.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> standalone_;
    RigidBody* body_ = nullptr;  // cleared by the body before it leaves the world
    int child_index_ = -1;
    std::size_t slot_ = static_cast<std::size_t>(-1);
    uint64_t placement_key_ = 0;
    Vec3 shape_scale_{0.0f};
    bool shape_dirty_ = true;
};

}  // namespace engine
