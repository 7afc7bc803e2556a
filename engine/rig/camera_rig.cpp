/*
 * Chooses which virtual camera poses the real one, once a frame in the AfterLate phase. Cameras
 * enlist and withdraw themselves, and the activation number handed out on enlisting settles equal
 * priorities. The update advances the cameras before picking the live one, so the pose copied is
 * this frame's.
 */
#include "engine/rig/camera_rig.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/rig/virtual_camera.h"

namespace engine {

CameraRig::CameraRig(Runtime& runtime) : runtime_(&runtime) {
    runtime.add_phase_hook(Phase::AfterLate, [this] { update(); });
}

CameraRig& CameraRig::of(Runtime& runtime) { return runtime.system<CameraRig>(); }

VirtualCamera* CameraRig::live() const {
    VirtualCamera* best = nullptr;
    for (const auto& ref : cameras_) {
        VirtualCamera* c = ref.get();
        if (!c || !c->active_and_enabled()) continue;
        if (!best || c->priority() > best->priority() ||
            (c->priority() == best->priority() && c->activation() > best->activation()))
            best = c;
    }
    return best;
}

Object* CameraRig::camera() const {
    if (Object* given = camera_.get()) return given;
    return runtime_->find_with_tag(kMainCameraTag);
}

uint64_t CameraRig::enlist(VirtualCamera& camera) {
    // Removing any earlier entry first keeps a camera from being listed twice; the same sweep
    // drops dead references.
    withdraw(camera);
    cameras_.emplace_back(&camera);
    return next_activation_++;
}

void CameraRig::withdraw(VirtualCamera& camera) {
    std::erase_if(cameras_, [&](const Ref<VirtualCamera>& ref) { return !ref || ref.get() == &camera; });
}

void CameraRig::update() {
    const float dt = runtime_->delta_time();
    // Cameras enabled by a camera's move wait for the next frame.
    const std::size_t n = cameras_.size();
    // The second bound is needed because a camera's move may withdraw others and shrink the list
    // below n.
    for (std::size_t i = 0; i < n && i < cameras_.size(); ++i) {
        VirtualCamera* c = cameras_[i].get();
        if (c && c->active_and_enabled()) c->advance(dt);
    }
    VirtualCamera* now = live();
    if (now != last_live_.get()) {
        // Losing the last live camera is recorded but not counted: going from A to none and back
        // to A adds one cut, on the return.
        if (now) ++cuts_;
        last_live_.reset(now);
    }
    Object* target = camera();
    if (!now || !target) return;
    const Transform& pose = now->transform();
    target->transform().set_position_and_rotation(pose.position(), pose.rotation());
}

}  // namespace engine
