#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class Animator;
class Collider;
class Object;
class RigidBody;
class SkinnedRenderer;
}  // namespace engine
namespace Brask::Systems {
class ScriptManager;
}
class LongPressHandler;
class PlayerController;

namespace Brask::Player {

class HealthManager;
class MouseLook;

struct SpineBone {
    engine::Ref<engine::Object> Bone;
    float WeightMin = 0.0f;
    float WeightMax = 0.0f;
};

struct RagdollPart {
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::RigidBody> rigidbody;
};

// What the first- and third-person body animators share: the animator fed from the mover, the
// stance offsets, the spine bent toward the camera, the ragdoll and the death. Each twin keeps
// its own frame step.
class BodyAnimatorBase : public engine::Script {
public:
    engine::Ref<LongPressHandler> shoot_longPressHandler;
    // No spine bending and no direction offset.
    bool isThirdPerson = false;
    bool look_to_front = false;
    bool use_back_ward = false;
    engine::Ref<Brask::Systems::ScriptManager> scriptManager;
    engine::Ref<PlayerController> controller;
    engine::Ref<HealthManager> health;
    engine::Ref<MouseLook> mouseLook;
    engine::Ref<engine::Animator> anim;
    // The main camera's object.
    engine::Ref<engine::Object> cam;
    float TurnSmooth = 0.0f;
    float AdjustSmooth = 0.0f;
    float OverrideSmooth = 0.0f;
    float BackOverrideSmooth = 0.0f;
    float rotateBodySpeed = 0.0f;
    // Degrees.
    int32_t dirAngleIncrease = 0;
    int32_t minAngleBody = 0;
    int32_t maxAngleBody = 0;
    int32_t minBodyMaxDeadzone = 0;
    int32_t maxBodyMaxDeadzone = 0;
    std::vector<SpineBone> SpineBones;
    float aimWeight = 0.0f;
    float minWeight = 0.1f;
    float lookSmoothSpeed = 32.0f;
    float animWalkSpeed = 1.0f;
    float animCrouchSpeed = 1.0f;
    float animRunSpeed = 1.0f;
    float animWaterSpeed = 0.5f;
    float turnMouseTrigger = 0.5f;
    float animStartVelocity = 0.2f;
    float blockStopVelocity = 0.1f;
    float turnLeftRightDelay = 0.2f;
    bool velocityBasedAnim = true;
    bool enableShadows = true;
    bool proneDisableBody = false;
    bool showBodyGizmos = false;
    bool ragdollDeath = false;
    engine::Ref<engine::Object> CameraRoot;
    engine::Ref<engine::Object> NewDeathCamParent;
    // Its value is the layer number the limbs move to at death.
    engine::LayerMask LimbVisibleLayer = 0;
    std::vector<engine::Ref<engine::Object>> ActivateLimbs;
    std::vector<engine::Ref<engine::Object>> DeactivateLimbs;
    // Body local positions.
    engine::Vec3 originalOffset{0.0f};
    engine::Vec3 runningOffset{0.0f};
    engine::Vec3 crouchOffset{0.0f};
    engine::Vec3 jumpOffset{0.0f};
    engine::Vec3 proneOffset{0.0f};
    engine::Vec3 turnOffset{0.0f};
    // Local euler angles added to the body.
    engine::Vec3 bodyAngle{0.0f};
    // Min and max spine yaw.
    engine::Vec2 spineMaxRotation{0.0f};

    std::vector<RagdollPart> ragdollParts;
    engine::Vec2 movement{0.0f};
    engine::Vec3 localBodyAngle{0.0f};
    engine::Vec3 adjustedSpineEuler{0.0f};
    float spineAngle = 0.0f;
    float mouseSpeed = 0.0f;
    float yBodyRotation = 0.0f;
    float yBodyAngle = 0.0f;
    float inputAngle = 0.0f;
    float movementInput = 0.0f;
    float animationSpeed = 0.0f;
    float inputMagnitude = 0.0f;
    bool blockWalk = false;
    bool bodyControl = false;
    bool death = false;
    float smoothAimWeight = 0.0f;
    float smoothAimVelocity = 0.0f;
    float smoothBodyVelocity = 0.0f;
    engine::Vec3 smoothLookAngle{0.0f};

    void late_update() override;

    // The shoot button's press.
    void on_shoot() { look_to_front = true; }
    // Degrees of the input's direction from straight ahead; with use_back_ward a backward input
    // faces the body forward.
    float InputToAngle(float x, float y);
    // min(length, 1), negative when the input points backward.
    static float InputMagnitude(float x, float y);
    static float InputMagnitudeClamped(float x, float y);
    void TurnAnimation(float angle);
    void Ragdoll(bool state);

protected:
    // The creation checks; `health_required` raises its own message when the mover's object has
    // no HealthManager.
    void find_companions(bool health_required);
    void place_body();
    // Start: "Idle", shadows, the look's clamp, the ragdoll parts, kinematic.
    void prepare();
    void set_clamp_range();
    // The stance offset, the velocity step and the grounded or airborne step of a controllable
    // body. With `hold_front` the shoot button keeps the body facing front; with `exact_idle`
    // the grounded body is idle only without any input.
    void move_step(bool grounded, bool hold_front, bool exact_idle);
    void meshes_and_speed();
    // A body the mover does not control stands idle on the ground or jumps in the air, facing
    // straight ahead.
    void uncontrolled_step(bool grounded);
    // The end of a frame: the meshes, the animation speed and, once, the death. True once dead.
    bool finish_step_dead();
    void stop_turning();
    // An angle brought into -180..180.
    static float wrap180(float angle);
    // Once: the death camera, the limbs, the animator off and the ragdoll.
    void die();
    void bend_spine();
    float body_yaw_towards_target(float dt);
    void set_body_yaw(float yaw);
    float root_yaw() const;
    void set_bool(const char* name, bool value);
    void set_float(const char* name, float value);

    std::vector<engine::Ref<engine::SkinnedRenderer>> meshes_;
};

}  // namespace Brask::Player
