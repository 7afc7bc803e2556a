/*
 * Builds shakes with fixed magnitude, roughness, fade times and axis influences through one
 * helper. The times are nominal: CameraShaker advances a shake twice per frame, so under it they
 * pass in half the time.
 */
#include "game/player/camera/camera_shake_presets.h"

namespace {

// The constructor leaves both influences at zero, which would cancel the offset, so they are set
// here before the shake is handed out.
std::shared_ptr<CameraShakeInstance> preset(float magnitude, float roughness, float fade_in, float fade_out,
                                            const engine::Vec3& position, const engine::Vec3& rotation) {
    auto shake = std::make_shared<CameraShakeInstance>(magnitude, roughness, fade_in, fade_out);
    shake->PositionInfluence = position;
    shake->RotationInfluence = rotation;
    return shake;
}

}  // namespace

std::shared_ptr<CameraShakeInstance> CameraShakePresets::Scare() {
    return preset(3.0f, 3.0f, 0.1f, 2.0f, {0.15f, 0.15f, 0.0f}, {1.0f, 1.0f, 1.0f});
}
std::shared_ptr<CameraShakeInstance> CameraShakePresets::Bump() {
    return preset(2.5f, 4.0f, 0.1f, 0.75f, {0.15f, 0.15f, 0.15f}, {1.0f, 1.0f, 1.0f});
}
// No fade-in, so it begins at full strength and, under CameraShaker, dies away in about 0.75 s.
std::shared_ptr<CameraShakeInstance> CameraShakePresets::Explosion() {
    return preset(5.0f, 10.0f, 0.0f, 1.5f, {0.25f, 0.25f, 0.25f}, {4.0f, 1.0f, 1.0f});
}
// Under CameraShaker the 2 s rise takes about 1 s and the 10 s fall about 5 s.
std::shared_ptr<CameraShakeInstance> CameraShakePresets::Earthquake() {
    return preset(0.6f, 3.5f, 2.0f, 10.0f, {0.25f, 0.25f, 0.25f}, {1.0f, 1.0f, 4.0f});
}
std::shared_ptr<CameraShakeInstance> CameraShakePresets::BadTrip() {
    return preset(10.0f, 0.15f, 5.0f, 10.0f, {0.0f, 0.0f, 0.15f}, {2.0f, 1.0f, 4.0f});
}
// A zero position influence means that this one only turns the camera.
std::shared_ptr<CameraShakeInstance> CameraShakePresets::HandheldCamera() {
    return preset(1.0f, 0.25f, 5.0f, 10.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.5f});
}
std::shared_ptr<CameraShakeInstance> CameraShakePresets::Vibration() {
    return preset(0.4f, 20.0f, 2.0f, 2.0f, {0.0f, 0.15f, 0.0f}, {1.25f, 0.0f, 4.0f});
}
std::shared_ptr<CameraShakeInstance> CameraShakePresets::RoughDriving() {
    return preset(1.0f, 2.0f, 1.0f, 1.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
}
