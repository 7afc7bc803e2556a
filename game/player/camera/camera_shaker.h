#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "game/core/hit_feedback_ports.h"
#include "game/player/camera/camera_shake_instance.h"

namespace engine {
class ClipAnimation;
}
class ShooterPlayerHealth;

namespace Brask::Player {

class HealthManager;

// Shakes the first-person camera: sums its shake instances every frame over a rest pose, holds
// the head bob while anything shakes, and freezes once either player health reads dead.
class CameraShaker : public CameraShakerPort {
public:
    using ShakeHandle = std::shared_ptr<CameraShakeInstance>;

    engine::Ref<ShooterPlayerHealth> player_Health;
    engine::Ref<engine::ClipAnimation> CamAnimations;
    // Edge memory of the debug shake's mouse button.
    bool pressed = false;
    bool debugShake = false;
    // What Shake() uses: magnitude, roughness, fade-in and fade-out times.
    float magnitude = 0.0f;
    float roughness = 0.0f;
    float startTime = 0.0f;
    float durationTime = 0.0f;
    engine::Vec3 MaxPositionShake{0.15f, 0.15f, 0.15f};
    engine::Vec3 MaxRotationShake{1.0f, 1.0f, 1.0f};
    // The camera's rest local position and rotation (Euler degrees).
    engine::Vec3 ResetPositionOffset{0.0f};
    engine::Vec3 ResetRotationOffset{0.0f};
    engine::Vec3 posAddShake{0.0f};
    engine::Vec3 rotAddShake{0.0f};
    std::vector<ShakeHandle> cameraShakeInstances;

    // The last shaker created, while it lives.
    static CameraShaker* Instance();
    // The shaker registered under an object name; an error is logged when there is none.
    static CameraShaker* GetInstance(const std::string& name);

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

    ShakeHandle Shake();
    void shake_once() override { Shake(); }
    ShakeHandle Shake(ShakeHandle shake);
    ShakeHandle ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    ShakeHandle ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                          const engine::Vec3& posInfluence, const engine::Vec3& rotInfluence);
    // Lasts until its owner calls StartFadeOut on it.
    ShakeHandle StartShake(float magnitude, float roughness, float fadeInTime);
    ShakeHandle StartShake(float magnitude, float roughness, float fadeInTime,
                           const engine::Vec3& posInfluence, const engine::Vec3& rotInfluence);
    bool IsShaking() const { return !cameraShakeInstances.empty(); }
    std::vector<ShakeHandle> ShakeInstances() const { return cameraShakeInstances; }

private:
    struct ClassState {
        engine::Ref<CameraShaker> instance;
        std::unordered_map<std::string, engine::Ref<CameraShaker>> by_name;
    };
    static ClassState& class_state();

    bool player_dead() const;
    void place(const engine::Vec3& position, const engine::Vec3& euler);
    void head_bob_on(bool on);

    // The first-person health found when the shaker starts: probing for it every frame would
    // scan the scene each frame in the games that have none.
    engine::Ref<HealthManager> health_manager_;
    // The name this shaker registered under.
    std::string registered_name_;
};

}  // namespace Brask::Player
