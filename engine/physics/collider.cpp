/*
 * Ties a collider component to the physics world: enabling adds it, disabling or destroying
 * removes it, and setters only mark what is stale. The world does the rebuilding at its next sync,
 * so several changes in a row cost one rebuild.
 */
#include "engine/physics/collider.h"

#include <glm/common.hpp>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/physics_world.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->remove_collider(*this);
}

void Collider::on_enable() { PhysicsWorld::of(runtime()).add_collider(*this); }

void Collider::on_disable() {
    if (world_) world_->remove_collider(*this);
}

// Solids and triggers are held differently by the world, so a switch means leaving and entering
// again.
void Collider::set_trigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    if (world_) world_->rejoin(*this);
}

void Collider::set_centre(const Vec3& centre) {
    if (centre == centre_) return;
    centre_ = centre;
    replace();
}

void Collider::set_friction(float friction) {
    if (friction == friction_) return;
    friction_ = friction;
    reshape();
}

void Collider::set_bounciness(float bounciness) {
    if (bounciness == bounciness_) return;
    bounciness_ = bounciness;
    reshape();
}

void Collider::reshape() {
    shape_dirty_ = true;
    if (world_) world_->structure_dirty_ = true;
}

void Collider::replace() {
    // Zero stands for a stale key: the next sync finds a mismatch and places the collider again.
    placement_key_ = 0;
    if (world_) world_->structure_dirty_ = true;
}

RigidBody* Collider::attached_body() const { return body_; }

Vec3 Collider::frame_position() const {
    const Transform& t = transform();
    // With the object at (1, 0, 0), scale 2 and centre (0, 1, 0), the frame lies at (1, 2, 0).
    return t.position() + t.rotation() * (t.lossy_scale() * centre_);
}

Quat Collider::frame_rotation() const {
    return turns_with_object() ? transform().rotation() : maths::kIdentity;
}

bool Collider::contains_point(const Vec3& world_point) const {
    const Vec3 local = glm::conjugate(frame_rotation()) * (world_point - frame_position());
    return frame_contains(local, glm::abs(transform().lossy_scale()));
}

Bounds Collider::bounds() const {
    const Vec3 origin = frame_position();
    // Pending changes are applied first, because they may replace shape_.
    if (world_) world_->sync();
    if (!world_ || !shape_) return {origin, Vec3{0.0f}};
    btVector3 lo;
    btVector3 hi;
    shape_->getAabb(bullet::to_bt(origin, frame_rotation()), lo, hi);
    return Bounds::from_min_max(bullet::to_vec(lo), bullet::to_vec(hi));
}

Vec3 Collider::closest_point_on_bounds(const Vec3& point) const { return bounds().closest_point(point); }

}  // namespace engine
