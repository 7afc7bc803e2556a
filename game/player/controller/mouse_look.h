#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/singleton.h"
#include "game/player/controller/timekeeper.h"

namespace engine {
class Camera;
class InputState;
class Object;
}  // namespace engine
class Third_Person_Avoidence;

namespace Brask::Player {

// Turns the view: the mouse on desktops, a touch begun on the right half of the screen on touch
// devices. Yaw turns the player object, pitch this object (the camera holder), within clamps.
// Runs in the late step, after the movers.
class MouseLook : public Singleton<MouseLook> {
public:
    enum class RotationAxes : int32_t { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    engine::Ref<Third_Person_Avoidence> third_Person_Animation;
    float avoidence_speed = 5.0f;
    float original_x_pos = 0.0f;
    float original_z_pos = 0.0f;
    // Written by the camera avoidance.
    bool start_avoidence = false;
    bool camera_touch_collider = false;
    float minYlocalPosition = 0.0f;
    float maxYlocalPosition = 2.5f;
    float currentLocalYPosition = 0.5f;
    float yPositionOffset = 0.0f;

    // The camera whose field of view scales the look.
    engine::Ref<engine::Camera> mainCamera;
    // The object that takes the yaw.
    engine::Ref<engine::Object> player;
    Corvane::Helpers::Timekeeper timekeeper;
    RotationAxes axes = RotationAxes::MouseXAndY;
    // The camera on this object instead of the scene's main camera.
    bool isLocalCamera = false;
    bool smoothLook = false;
    float smoothTime = 5.0f;
    float sensitivy_ = 1.0f;
    float sensitivx_ = 1.0f;
    static constexpr float sensitivityX = 0.3f;
    float sensitivityY = 0.3f;
    // Degrees.
    float minimumX = -60.0f;
    float maximumX = 60.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;
    // One-step additions to the angles, cleared after every look step.
    float offsetY = 0.0f;
    float offsetX = 0.0f;
    // Yaw and pitch, degrees.
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    std::string mouseSensitivity = "mouse_sensitivity";
    std::string verticalSensitivity = "vertical_look";
    std::string horizontalSensitivity = "horizontal_look";
    std::string invertLook = "invert_look";
    float deltaInputX = 0.0f;
    float deltaInputY = 0.0f;
    bool lookInverted = false;
    bool lockLook = false;
    engine::Vec2 lerpRotation{0.0f};
    float lerpSpeed = 0.0f;
    bool doLerpLook = false;
    // Yaw limits of the body clamp.
    engine::Vec2 clampRange{0.0f};
    engine::Quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool bodyClamp = false;
    engine::Quat playerOriginalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool isValidTouchForRotation = false;
    // The finger that steers the look.
    std::optional<int32_t> rotationTouchFingerId;
    bool isLookingAtTarget = false;

    void start() override;
    void late_update() override;
    void on_disable() override;

    void EnableCameraMovement(bool enable) { lockLook = !enable; }
    engine::Vec2 GetRotation() const { return {rotationX, rotationY}; }
    engine::Vec2 GetInputDelta() const { return {deltaInputX, deltaInputY}; }
    // Where pitch 0 lies between the pitch limits, 0..1.
    float get_middle_weight_for_minmax_y() const;
    // Where the pitch lies between its limits, 0..1.
    float CheckProximityToMinRotation_Y_weight() const;
    // Wraps by one turn beyond ±360, then clamps.
    static float ClampAngle(float angle, float min, float max);
    float ClampBodyAngle(float angle) const;
    // Body clamp limits around the current yaw.
    void SetClampRange(float min, float max);
    // Turns the view toward targetPoint over duration seconds; look input waits meanwhile.
    engine::RoutineHandle PlayerLookAtTarget(engine::Vec3 targetPoint, float duration);
    void handle_rotation();
    void adjust_y() {}

private:
    bool press_over_blocking_interface(const engine::InputState& input) const;
    void track_touch(const engine::InputState& input, bool acquire_only);
    void take_angles_from(const engine::Quat& world_rotation);
    engine::Routine SmoothLookAt(engine::Vec3 targetPoint, float duration);
};

}  // namespace Brask::Player
