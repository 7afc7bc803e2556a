#include "engine/media/camera_registry.h"

#include "engine/media/camera.h"

namespace engine {

namespace {
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
}

CameraRegistry::CameraRegistry(Runtime&) {}

void CameraRegistry::add(Camera& camera) {
    if (camera.slot_ != kNoSlot) return;
    camera.slot_ = cameras_.size();
    cameras_.push_back(&camera);
}

void CameraRegistry::remove(Camera& camera) {
    if (camera.slot_ == kNoSlot) return;
    // Cameras are few and change rarely; keeping the order is worth the shift.
    cameras_.erase(cameras_.begin() + static_cast<std::ptrdiff_t>(camera.slot_));
    for (std::size_t i = camera.slot_; i < cameras_.size(); ++i) cameras_[i]->slot_ = i;
    camera.slot_ = kNoSlot;
}

}  // namespace engine
