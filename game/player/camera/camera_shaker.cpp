#include "game/player/camera/camera_shaker.h"

#include <cmath>

#include "engine/anim/clip_animation.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "game/core/shooter_player_health.h"
#include "game/player/controller/health_manager.h"
#include "game/player/controller/player_controller.h"

namespace Brask::Player {

namespace {

bool finite(const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

CameraShaker::ClassState& CameraShaker::class_state() {
    return engine::Runtime::current().class_state<ClassState>();
}

CameraShaker* CameraShaker::Instance() { return class_state().instance.get(); }

CameraShaker* CameraShaker::GetInstance(const std::string& name) {
    auto& registry = class_state().by_name;
    // An entry whose reference is empty counts as not found, just like a missing name.
    if (auto it = registry.find(name); it != registry.end() && it->second) return it->second.get();
    engine::log::error("CameraShake " + name + " not found!");
    return nullptr;
}

void CameraShaker::awake() {
    ClassState& state = class_state();
    state.instance = this;
    become_current();
    registered_name_ = object().name();
    engine::Ref<CameraShaker>& entry = state.by_name[registered_name_];
    if (entry && entry.get() != this)
        engine::log::warning("CameraShake " + registered_name_ +
                             " is registered twice; the newer shaker replaces it");
    entry = this;
    CamAnimations = get<engine::ClipAnimation>();
}

void CameraShaker::start() {
    // A health manager that appears after this point is not picked up by this shaker.
    if (HealthManager::HasReference()) health_manager_ = HealthManager::Instance();
}

void CameraShaker::on_destroy() {
    auto& registry = class_state().by_name;
    // Only our own entry: a shaker of the same name may have taken the slot since.
    if (auto it = registry.find(registered_name_); it != registry.end() && it->second.get() == this)
        registry.erase(it);
}

bool CameraShaker::player_dead() const {
    return (health_manager_ && health_manager_->isDead) || (player_Health && player_Health->isDead);
}

// Position and rotation are written together or not at all, so one bad vector cannot leave a
// half-updated pose.
void CameraShaker::place(const engine::Vec3& position, const engine::Vec3& euler) {
    // A runaway shake (an endless magnitude from the scene) leaves the camera where it was.
    if (!finite(position) || !finite(euler)) return;
    transform().set_local_position(position);
    transform().set_local_euler_angles(euler);
}

// The controller's shakeCamera flag is the inverse of the bob. CamAnimations is used unchecked, so
// callers must test it first.
void CameraShaker::head_bob_on(bool on) {
    if (PlayerController::HasReference()) PlayerController::Instance().shakeCamera = !on;
    if (!on) CamAnimations->stop();
    CamAnimations->set_enabled(on);
}

void CameraShaker::update() {
    // The pose stays as last written and the shakes keep their levels, since nothing advances them
    // while the player is dead.
    if (player_dead()) {
        if (CamAnimations) CamAnimations->set_enabled(false);
        return;
    }
    // Cleared each frame because the sums are offsets from rest; carrying them over would make the
    // camera drift.
    posAddShake = rotAddShake = engine::Vec3{0.0f};

    if (debugShake) {
        if (engine::InputState::of(runtime()).held(engine::MouseButton::Left)) {
            // A held button starts one shake, and the next needs a release first.
            if (!pressed) {
                Shake();
                pressed = true;
            }
        } else {
            pressed = false;
        }
    }

    // Faded-out shakes drop out in place; the ones after them are still advanced this frame.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cameraShakeInstances.size(); ++i) {
        ShakeHandle& shake = cameraShakeInstances[i];
        if (shake->CurrentState() == CameraShakeState::Inactive) {
            // An inactive shake with DeleteOnInactive off stays listed without adding an offset,
            // so IsShaking remains true and the bob stays off.
            if (shake->DeleteOnInactive) continue;
        } else {
            // Each shake is advanced once for position and once for rotation, so its fades run
            // at twice their nominal rate; the tuned presets rely on that.
            posAddShake += engine::maths::scale(shake->UpdateShake(), shake->PositionInfluence);
            rotAddShake += engine::maths::scale(shake->UpdateShake(), shake->RotationInfluence);
        }
        // If the second of three shakes has ended, the third moves from slot 2 to slot 1 and the
        // list is cut to two.
        if (kept != i) cameraShakeInstances[kept] = std::move(shake);
        ++kept;
    }
    cameraShakeInstances.resize(kept);

    // With no active shakes the sums are zero, so this puts the camera back at rest.
    place(posAddShake + ResetPositionOffset, rotAddShake + ResetRotationOffset);

    if (!CamAnimations) return;
    if (!cameraShakeInstances.empty()) {
        head_bob_on(false);
        return;
    }
    if (player_dead()) {
        CamAnimations->set_enabled(false);
        return;
    }
    place(ResetPositionOffset, ResetRotationOffset);
    // Repeated on idle frames, so a bob switched off by a shake or a death returns without a
    // separate signal.
    head_bob_on(true);
}

CameraShaker::ShakeHandle CameraShaker::Shake() {
    return ShakeOnce(magnitude, roughness, startTime, durationTime, MaxPositionShake, MaxRotationShake);
}

CameraShaker::ShakeHandle CameraShaker::Shake(ShakeHandle shake) {
    // A null handle is ignored and returned as it came. Nothing checks for duplicates: a shake
    // added twice is advanced from both entries.
    if (shake) cameraShakeInstances.push_back(shake);
    return shake;
}

CameraShaker::ShakeHandle CameraShaker::ShakeOnce(float magnitude_, float roughness_, float fadeInTime,
                                                  float fadeOutTime) {
    return ShakeOnce(magnitude_, roughness_, fadeInTime, fadeOutTime, MaxPositionShake, MaxRotationShake);
}

// A positive fade-in with a fade-out of 0 does not end by itself: it rises and is then held until
// StartFadeOut is called.
CameraShaker::ShakeHandle CameraShaker::ShakeOnce(float magnitude_, float roughness_, float fadeInTime,
                                                  float fadeOutTime, const engine::Vec3& posInfluence,
                                                  const engine::Vec3& rotInfluence) {
    auto shake = std::make_shared<CameraShakeInstance>(magnitude_, roughness_, fadeInTime, fadeOutTime);
    shake->PositionInfluence = posInfluence;
    shake->RotationInfluence = rotInfluence;
    return Shake(std::move(shake));
}

CameraShaker::ShakeHandle CameraShaker::StartShake(float magnitude_, float roughness_, float fadeInTime) {
    return StartShake(magnitude_, roughness_, fadeInTime, MaxPositionShake, MaxRotationShake);
}

CameraShaker::ShakeHandle CameraShaker::StartShake(float magnitude_, float roughness_, float fadeInTime,
                                                   const engine::Vec3& posInfluence,
                                                   const engine::Vec3& rotInfluence) {
    auto shake = std::make_shared<CameraShakeInstance>(magnitude_, roughness_);
    shake->PositionInfluence = posInfluence;
    shake->RotationInfluence = rotInfluence;
    // The two-argument constructor leaves the level at 0, so without this call the shake would
    // stay silent. A time of 0 jumps to full level.
    shake->StartFadeIn(fadeInTime);
    return Shake(std::move(shake));
}

}  // namespace Brask::Player
