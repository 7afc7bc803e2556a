/*
 * Moves a virtual camera toward its follow goal, then turns it toward its look-at target. Enabling
 * enlists it with the rig and requests a snap, which the next advance uses up; later advances
 * close part of the gap according to the damping.
 */
#include "engine/rig/virtual_camera.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/rig/camera_rig.h"

namespace engine {

namespace {

float clean_damping(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

// Share of the remaining gap closed over dt with a half-life of `damping`.
float closing(float damping, float dt) {
    // Zero damping closes the whole gap and keeps the division below from seeing zero.
    if (damping <= 0.0f) return 1.0f;
    // With damping 0.5, one step of 0.5 closes half the gap, and two steps of 0.25 together close
    // the same half, so smoothing doesn't depend on frame rate.
    return 1.0f - std::exp2(-dt / damping);
}

}  // namespace

void VirtualCamera::set_follow_offset(const Vec3& offset, bool in_target_space) {
    follow_offset_ = offset;
    offset_in_target_space_ = in_target_space;
}

void VirtualCamera::set_follow_damping(float seconds) { follow_damping_ = clean_damping(seconds); }

void VirtualCamera::set_look_damping(float seconds) { look_damping_ = clean_damping(seconds); }

bool VirtualCamera::live() const {
    const CameraRig* rig = runtime().find_system<CameraRig>();
    return rig && rig->live() == this;
}

void VirtualCamera::advance(float dt) {
    Transform& self = transform();
    const bool snap = snap_;
    // Cleared even when there is no target, so a target set after this advance is approached with
    // damping.
    snap_ = false;
    if (Object* target = follow_.get()) {
        const Transform& t = target->transform();
        const Vec3 goal =
            t.position() +
            (offset_in_target_space_ ? maths::rotate(t.rotation(), follow_offset_) : follow_offset_);
        self.set_position(snap ? goal : maths::lerp(self.position(), goal, closing(follow_damping_, dt)));
    }
    if (Object* target = look_at_.get()) {
        // Measured after the move above, so the camera looks from its new position.
        const Vec3 direction = target->transform().position() - self.position();
        // Closer than about 1e-5 units there is no usable direction, and the rotation is kept.
        if (maths::sqr_magnitude(direction) > 1e-10f) {
            const Quat goal = maths::look_rotation(direction);
            self.set_rotation(snap ? goal : maths::slerp(self.rotation(), goal, closing(look_damping_, dt)));
        }
    }
}

void VirtualCamera::on_enable() {
    snap_ = true;
    activation_ = CameraRig::of(runtime()).enlist(*this);
}

void VirtualCamera::on_disable() {
    if (CameraRig* rig = runtime().find_system<CameraRig>()) rig->withdraw(*this);
}

}  // namespace engine
