#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/maths.h"
#include "engine/physics/axis.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

// How a force is applied: spread over the next fixed step (Force, Acceleration) or at once
// (Impulse, VelocityChange); the mass counts for Force and Impulse only.
enum class ForceKind { Force, Acceleration, Impulse, VelocityChange };

// A simulated body. Its solid colliders (on its object and below it, down to the next body)
// make up its shape; its origin and centre of mass is its object's position. Dynamic bodies
// move their object after each fixed step; kinematic ones follow their object.
//
// Angular velocities and torques are in radians per second (and N·m), as the solver works.
class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float mass() const { return mass_; }
    // Floored at 1e-7 kg.
    void set_mass(float mass);
    bool is_kinematic() const { return kinematic_; }
    void set_kinematic(bool kinematic);
    bool uses_gravity() const { return gravity_; }
    void set_use_gravity(bool use);
    // Per second: each fixed step of dt scales the velocity by 1 / (1 + drag × dt).
    float drag() const { return drag_; }
    void set_drag(float drag);
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float drag);
    // Sweeps fast bodies between steps, so thin walls stop them.
    bool continuous() const { return continuous_; }
    void set_continuous(bool continuous);

    // Setting a velocity wakes the body. A kinematic body reports zero and ignores them.
    Vec3 linear_velocity() const;
    void set_linear_velocity(const Vec3& velocity);
    Vec3 angular_velocity() const;
    void set_angular_velocity(const Vec3& velocity);

    // Forces wake the body; a kinematic body or one out of the world ignores them.
    void add_force(const Vec3& force, ForceKind kind = ForceKind::Force);
    void add_torque(const Vec3& torque, ForceKind kind = ForceKind::Force);
    void add_force_at_position(const Vec3& force, const Vec3& position, ForceKind kind = ForceKind::Force);
    // A push away from `centre`. The direction runs from the centre, lowered by
    // `upwards_modifier` along world up, to the body's position (straight up when they meet).
    // The strength falls off linearly with the distance d from the centre itself:
    // force × (1 − d / radius), nothing at or beyond the radius; a radius of 0 or less means no
    // limit and no falloff. Applied at the body's centre, so it does not spin the body.
    void add_explosion_force(float force, const Vec3& centre, float radius, float upwards_modifier = 0.0f,
                             ForceKind kind = ForceKind::Force);

    // Frozen axes keep the body from turning about them (world axes).
    void freeze_rotation(bool x, bool y, bool z);
    void freeze_rotation(bool all) { freeze_rotation(all, all, all); }
    bool rotation_frozen(Axis axis) const;

    bool is_sleeping() const;
    void wake_up();
    void put_to_sleep();

    // The colliders that make up the shape, in the order they joined.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    bool in_world() const { return world_ != nullptr; }

    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsWorld;

    void apply_mass();
    void apply_damping();
    void apply_flags();
    void apply_ccd();
    float step_length() const;

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool gravity_ = true;
    float drag_ = 0.0f;
    float angular_drag_ = 0.05f;
    bool continuous_ = false;
    bool frozen_[3] = {false, false, false};

    // Kept by the world while the body is in it.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> empty_;
    std::vector<Collider*> colliders_;  // compound child i is colliders_[i]
    std::vector<Collider*> followers_;  // triggers that move with the body
    std::size_t slot_ = static_cast<std::size_t>(-1);
    uint64_t placement_key_ = 0;
    int depth_ = 0;
    bool shape_dirty_ = true;
    Vec3 step_start_velocity_{0.0f};
    Vec3 step_start_position_{0.0f};
    float ccd_radius_ = 0.0f;  // the swept sphere when continuous, 0 when not
};

}  // namespace engine
