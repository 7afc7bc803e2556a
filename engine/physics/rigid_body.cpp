/*
 * Wraps one Bullet rigid body and keeps its mass, damping, gravity and flags in line with settings
 * held in plain members. The apply functions derive Bullet's state from those members, so they can
 * run again after a change, in or out of a world. Enabling hands the body to the physics world,
 * and disabling or destroying it takes it out. Velocity setters write straight to Bullet, while
 * forces and torques also need a world; all of them are ignored while kinematic. Calls that set a
 * dynamic body moving wake it too, since Bullet does not integrate sleeping bodies.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/physics_world.h"

namespace engine {

using bullet::to_bt;
using bullet::to_vec;

namespace {

// Bullet reads a mass of exactly zero as static, so a dynamic body's mass is held above it.
constexpr float kMinMass = 1e-7f;
const btVector3 kZero(0.0f, 0.0f, 0.0f);

// Bullet scales velocity by (1 − damping)^dt each step; ours by 1 / (1 + drag × dt).
float damping_for(float drag, float dt) {
    // Written as negated comparisons so that NaN also ends up as no damping.
    if (!(drag > 0.0f) || !(dt > 0.0f)) return 0.0f;
    const float kept = 1.0f / (1.0f + drag * dt);
    // The power of 1 / dt cancels Bullet's power of dt. With drag 1 and dt 0.02, kept is about
    // 0.980, the damping about 0.63, and Bullet's 0.37^0.02 gives 0.980 back.
    return std::clamp(1.0f - std::pow(kept, 1.0f / dt), 0.0f, 1.0f);
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

RigidBody::RigidBody()
    : compound_(std::make_unique<btCompoundShape>(true, 0)), empty_(std::make_unique<btEmptyShape>()) {
    // The body starts on the empty shape, with no inertia, because it has no colliders yet.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, empty_.get(), kZero);
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserIndex(bullet::kBodyTag);
    body_->setUserPointer(this);
    // Bullet's default thresholds put slow rolling bodies to sleep mid-roll.
    body_->setSleepingThresholds(0.1f, 0.1f);
}

RigidBody::~RigidBody() {
    if (world_) world_->remove_body(*this);
}

// Damping depends on the fixed step, and the drag setters skip Bullet while there is no world, so
// it is worked out here before joining.
void RigidBody::on_enable() {
    apply_damping();
    PhysicsWorld::of(runtime()).add_body(*this);
}

void RigidBody::on_disable() {
    if (world_) world_->remove_body(*this);
}

float RigidBody::step_length() const { return object().runtime().fixed_delta_time(); }

void RigidBody::set_mass(float mass) {
    // Without this test NaN would come out of the max below as the minimum mass.
    if (std::isnan(mass)) return;
    mass_ = std::max(kMinMass, mass);
    apply_mass();
}

void RigidBody::apply_mass() {
    if (kinematic_) {
        body_->setMassProps(0.0f, kZero);
    } else {
        btVector3 inertia = kZero;
        const btCollisionShape* shape = body_->getCollisionShape();
        // The empty shape has no inertia to compute. Leaving it at zero gives the body no inverse
        // inertia, so torques cannot turn it.
        if (shape && shape != empty_.get()) shape->calculateLocalInertia(mass_, inertia);
        body_->setMassProps(mass_, inertia);
    }
    body_->updateInertiaTensor();
}

void RigidBody::apply_flags() {
    int flags = body_->getCollisionFlags();
    flags = kinematic_ ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                       : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(flags);
    if (kinematic_) {
        body_->setLinearVelocity(kZero);
        body_->setAngularVelocity(kZero);
        // Bullet's ordinary state setter refuses to leave DISABLE_DEACTIVATION, so changes into
        // and out of it are forced.
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else if (body_->getActivationState() == DISABLE_DEACTIVATION ||
               body_->getActivationState() == ISLAND_SLEEPING) {
        // A body that was kinematic, or just re-added, starts awake.
        body_->forceActivationState(ACTIVE_TAG);
        // Restarts the countdown to sleep, so time gathered earlier does not count.
        body_->setDeactivationTime(0.0f);
    }
    int body_flags = body_->getFlags();
    if (gravity_ && !kinematic_) {
        // The flag decides whether Bullet's world overwrites the body's own gravity when it is
        // added or world gravity changes. It must be set along with the value, or a body without
        // gravity would start falling.
        body_->setFlags(body_flags & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(to_bt(world_ ? world_->gravity() : Vec3{0.0f, -9.81f, 0.0f}));
    } else {
        body_->setFlags(body_flags | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(kZero);
    }
    body_->setAngularFactor(
        btVector3(frozen_[0] ? 0.0f : 1.0f, frozen_[1] ? 0.0f : 1.0f, frozen_[2] ? 0.0f : 1.0f));
}

void RigidBody::apply_damping() {
    const float dt = object().runtime().fixed_delta_time();
    body_->setDamping(damping_for(drag_, dt), damping_for(angular_drag_, dt));
}

void RigidBody::apply_ccd() {
    // Bullet only sweeps bodies with a single convex shape; ours are compounds, so the world
    // sweeps them itself after each step (PhysicsWorld::clamp_fast_bodies).
    ccd_radius_ = 0.0f;
    if (!continuous_ || colliders_.empty()) return;
    btVector3 lo;
    btVector3 hi;
    compound_->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // Half the smallest half extent: bounds of 1 by 2 by 4 give half extents 0.5, 1 and 2, so a
    // radius of 0.25.
    ccd_radius_ = std::min({half.x(), half.y(), half.z()}) * 0.5f;
}

void RigidBody::set_kinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    // Outside a world there is nothing to re-sort, so updating the Bullet object in place is
    // enough.
    if (!world_) {
        apply_mass();
        apply_flags();
        return;
    }
    // Bullet sorts bodies into static and moving when they are added.
    world_->remove_body_from_world(*this);
    // Mass goes in before the body is inserted again, because zero mass also sets the static flag
    // that Bullet reads on adding.
    apply_mass();
    if (!kinematic_) {
        // Bullet derives velocities for kinematic bodies from their movement; clearing them lets
        // the body start from rest.
        body_->setLinearVelocity(kZero);
        body_->setAngularVelocity(kZero);
    }
    world_->push_body_pose(*this);
    world_->insert_body_in_world(*this);
}

void RigidBody::set_use_gravity(bool use) {
    if (use == gravity_) return;
    gravity_ = use;
    apply_flags();
    // A sleeping body would otherwise hang in place after gravity is turned on.
    if (gravity_ && !kinematic_) body_->activate(true);
}

void RigidBody::set_drag(float drag) {
    // Negative drag becomes 0. Outside a world the value is only stored, and on_enable applies it.
    drag_ = std::max(0.0f, drag);
    if (world_) apply_damping();
}

void RigidBody::set_angular_drag(float drag) {
    angular_drag_ = std::max(0.0f, drag);
    if (world_) apply_damping();
}

void RigidBody::set_continuous(bool continuous) {
    continuous_ = continuous;
    apply_ccd();
}

Vec3 RigidBody::linear_velocity() const {
    return kinematic_ ? Vec3{0.0f} : to_vec(body_->getLinearVelocity());
}

void RigidBody::set_linear_velocity(const Vec3& velocity) {
    if (kinematic_ || !finite(velocity)) return;
    body_->setLinearVelocity(to_bt(velocity));
    body_->activate(true);
}

Vec3 RigidBody::angular_velocity() const {
    return kinematic_ ? Vec3{0.0f} : to_vec(body_->getAngularVelocity());
}

void RigidBody::set_angular_velocity(const Vec3& velocity) {
    if (kinematic_ || !finite(velocity)) return;
    // Bullet stores this velocity as given, so the factor is what removes spin about frozen axes.
    body_->setAngularVelocity(to_bt(velocity) * body_->getAngularFactor());
    body_->activate(true);
}

void RigidBody::add_force(const Vec3& force, ForceKind kind) {
    if (!world_ || kinematic_ || !finite(force)) return;
    const btVector3 f = to_bt(force);
    switch (kind) {
        case ForceKind::Force:
            body_->applyCentralForce(f);
            break;
        case ForceKind::Acceleration:
            // Multiplying by mass cancels Bullet's division: an acceleration of 3 on mass 4
            // becomes a force of 12, which yields 3 again. Forces gather until the step, while
            // impulses change the velocity at once.
            body_->applyCentralForce(f * mass_);
            break;
        case ForceKind::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceKind::VelocityChange:
            body_->applyCentralImpulse(f * mass_);
            break;
    }
    body_->activate(true);
}

void RigidBody::add_torque(const Vec3& torque, ForceKind kind) {
    if (!world_ || kinematic_ || !finite(torque)) return;
    const btVector3 t = to_bt(torque);
    switch (kind) {
        case ForceKind::Force:
            body_->applyTorque(t);
            break;
        case ForceKind::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        // Mass-free forms change the spin directly, as an even acceleration over one step
        // or at once.
        case ForceKind::Acceleration:
            // Inertia plays no part here: a torque of 10 with a 0.02 step adds 0.2 radians per
            // second about an unfrozen axis.
            body_->setAngularVelocity(body_->getAngularVelocity() +
                                      t * body_->getAngularFactor() * step_length());
            break;
        case ForceKind::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    body_->activate(true);
}

void RigidBody::add_force_at_position(const Vec3& force, const Vec3& position, ForceKind kind) {
    if (!world_ || kinematic_ || !finite(force) || !finite(position)) return;
    const btVector3 f = to_bt(force);
    // Bullet wants the offset from the centre of mass in world axes, not a world position.
    const btVector3 arm = to_bt(position) - body_->getCenterOfMassPosition();
    switch (kind) {
        case ForceKind::Force:
            body_->applyForce(f, arm);
            break;
        case ForceKind::Acceleration:
            body_->applyForce(f * mass_, arm);
            break;
        case ForceKind::Impulse:
            body_->applyImpulse(f, arm);
            break;
        case ForceKind::VelocityChange:
            body_->applyImpulse(f * mass_, arm);
            break;
    }
    body_->activate(true);
}

void RigidBody::add_explosion_force(float force, const Vec3& centre, float radius, float upwards_modifier,
                                    ForceKind kind) {
    if (!world_ || kinematic_ || !std::isfinite(force) || !finite(centre) || std::isnan(radius)) return;
    const Vec3 position = transform().position();
    const float d = glm::length(position - centre);
    float strength = force;
    if (radius > 0.0f) {
        // Strength falls off linearly to nothing at the radius: force 100, radius 10 and distance
        // 4 give 60. A radius of 0 or less skips both cutoff and falloff.
        if (d >= radius) return;
        strength *= 1.0f - d / radius;
    }
    // Only the direction uses the lowered centre, so a positive modifier tilts the push upwards
    // without changing the falloff.
    const Vec3 from = centre - maths::kUp * (std::isfinite(upwards_modifier) ? upwards_modifier : 0.0f);
    Vec3 direction = maths::normalize_safe(position - from);
    // A body exactly at the lowered centre has no direction of its own, so it is pushed up.
    if (direction == Vec3{0.0f}) direction = maths::kUp;
    add_force(direction * strength, kind);
}

void RigidBody::freeze_rotation(bool x, bool y, bool z) {
    frozen_[0] = x;
    frozen_[1] = y;
    frozen_[2] = z;
    const btVector3 factor(x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f);
    body_->setAngularFactor(factor);
    // The factor affects later changes only, so spin already present about a newly frozen axis is
    // removed here.
    body_->setAngularVelocity(body_->getAngularVelocity() * factor);
}

bool RigidBody::rotation_frozen(Axis axis) const { return frozen_[static_cast<int>(axis)]; }

bool RigidBody::is_sleeping() const { return !kinematic_ && body_->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::wake_up() {
    if (!kinematic_) body_->activate(true);
}

void RigidBody::put_to_sleep() {
    if (kinematic_) return;
    // Velocities are cleared first, so the body does not resume its old motion when woken.
    body_->setLinearVelocity(kZero);
    body_->setAngularVelocity(kZero);
    body_->forceActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
