/*
 * Supplies the shared steps from which a player body animator builds its frame. Setup finds the
 * companions, records the rest pose and collects meshes and ragdoll parts. In each frame the
 * movement step sets the body offset, the target yaw and the animator flags, finish_step_dead
 * handles visibility, speed and death, and bend_spine stores the angle that late_update blends
 * into the bones. The death flag is shared: once set, late_update leaves the pose alone.
 */
#include "game/player/controller/body_animator_base.h"

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/media/camera.h"
#include "engine/media/renderer.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/player/controller/health_manager.h"
#include "game/player/controller/mouse_look.h"
#include "game/player/controller/player_controller.h"
#include "game/player/controller/script_manager.h"

namespace Brask::Player {

namespace {

// One turn off beyond ±360, the way the look's clamp limits are kept.
float wrap_turn(float angle) {
    // Corrects by a single turn: -400 becomes -40 and 400 becomes 40, but 800 is still 440.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return angle;
}

}  // namespace

// Resolves everything the later steps dereference and throws at the first thing missing, so
// controller can be used unchecked afterwards. The singletons must exist before this is called.
void BodyAnimatorBase::find_companions(bool health_required) {
    if (!PlayerController::HasReference())
        throw engine::NullReferenceError("Could not find Player Controller reference!");
    controller = PlayerController::Instance();
    if (!Brask::Systems::ScriptManager::HasReference())
        throw engine::NullReferenceError("Could not find Script Manager reference!");
    scriptManager = Brask::Systems::ScriptManager::Instance();
    health = controller->get<HealthManager>();
    if (health_required && !health)
        throw engine::NullReferenceError("Could not find Health Manager component in Player object!");
    mouseLook = scriptManager->C<MouseLook>();
    if (!mouseLook) throw engine::NullReferenceError("Could not find Mouse Look component!");
    if (!scriptManager->MainCamera)
        throw engine::NullReferenceError("Script Manager does not have a Main Camera assigned!");
    cam = scriptManager->MainCamera->object();
    anim = get_in_children<engine::Animator>();
    if (!anim) throw engine::NullReferenceError("Could not find Animator component!");
}

float BodyAnimatorBase::root_yaw() const { return object().root().transform().euler_angles().y; }

void BodyAnimatorBase::place_body() {
    engine::Transform& body = transform();
    const engine::Vec3 local = body.local_euler_angles();
    localBodyAngle = {local.x, 0.0f, local.z};
    // The standing offset that move_step returns to.
    originalOffset = body.local_position();
    yBodyAngle = root_yaw();
    const float yaw = local.y + bodyAngle.y;
    // Local yaw, the bodyAngle offset and the root's yaw add up to the starting world yaw: 10, 5
    // and 90 give 105.
    yBodyRotation = yaw + yBodyAngle;
    body.set_local_euler_angles({bodyAngle.x, yaw, bodyAngle.z});
}

void BodyAnimatorBase::set_clamp_range() {
    if (!mouseLook) return;
    // Centres the allowed look range on the current rotationX, so it has to be set anew whenever
    // the body has followed the look.
    mouseLook->clampRange = {wrap_turn(mouseLook->rotationX + static_cast<float>(minBodyMaxDeadzone)),
                             wrap_turn(mouseLook->rotationX + static_cast<float>(maxBodyMaxDeadzone))};
}

void BodyAnimatorBase::prepare() {
    set_bool("Idle", true);
    // Emptied first, so a second call does not list a mesh twice.
    meshes_.clear();
    for (engine::SkinnedRenderer* mesh : object().get_all_in_children<engine::SkinnedRenderer>(true)) {
        meshes_.emplace_back(mesh);
        if (!enableShadows) mesh->shadow_casting = engine::ShadowCasting::Off;
    }
    set_clamp_range();
    ragdollParts.clear();
    if (anim)
        for (engine::RigidBody* body : anim->object().get_all_in_children<engine::RigidBody>())
            ragdollParts.push_back({body->object().get<engine::Collider>(), body});
    // Starts animated: bodies kinematic, part colliders off and the mover on. It needs the list
    // filled just above.
    Ragdoll(false);
}

void BodyAnimatorBase::Ragdoll(bool state) {
    // With no parts the mover is left as it is too, so a body without a ragdoll does not lose its
    // mover at death.
    if (ragdollParts.empty()) return;
    // The mover and the ragdoll are never both switched on here.
    if (controller)
        if (auto* mover = controller->get<engine::CharacterMover>()) mover->set_enabled(!state);
    for (RagdollPart& part : ragdollParts) {
        if (part.rigidbody) {
            part.rigidbody->set_kinematic(!state);
            part.rigidbody->set_use_gravity(state);
        }
        if (part.collider) part.collider->set_enabled(state);
    }
}

float BodyAnimatorBase::InputToAngle(float x, float y) {
    if (isThirdPerson) dirAngleIncrease = 0;
    // The swapped arguments make 0 straight ahead and positive angles right, so pure right is 90.
    float angle = std::atan2(x, y) * engine::maths::kRad2Deg;
    if (use_back_ward) {
        const auto increase = static_cast<float>(dirAngleIncrease);
        // Folds backward directions into forward ones so the body need not turn round. With an
        // increase of 0, back-right is 135 and becomes -45, and straight back at 180 becomes 0.
        // InputMagnitude's negative sign then tells the animator the walk is backward.
        if (angle < -90.0f - increase) {
            angle += increase + 180.0f;
        } else if (angle > increase + 90.0f) {
            angle -= increase + 180.0f;
        }
    }
    return angle;
}

float BodyAnimatorBase::InputMagnitude(float x, float y) {
    const float magnitude = InputMagnitudeClamped(x, y);
    return y < -0.01f ? -magnitude : magnitude;
}

float BodyAnimatorBase::InputMagnitudeClamped(float x, float y) {
    // Caps diagonals: an input of (1, 1) has length 1.41 and counts as 1.
    return std::min(glm::length(engine::Vec2{x, y}), 1.0f);
}

void BodyAnimatorBase::TurnAnimation(float angle) {
    set_bool("TurningRight", angle > 0.0f);
    // Exactly one flag is set; an angle of 0 counts as left.
    set_bool("TurningLeft", !(angle > 0.0f));
}

// Eases the body to its stance offset and sets the movement flags. With hold_front the yaw is not
// taken from the input while look_to_front is on; exact_idle demands zero input for Idle instead
// of input below 0.1.
void BodyAnimatorBase::move_step(bool grounded, bool hold_front, bool exact_idle) {
    PlayerController& mover = *controller;
    const float dt = runtime().delta_time();
    const bool moving = mover.velMagnitude >= animStartVelocity;
    const CharacterState stance = mover.characterState;

    // Left empty when no case applies, which keeps the body where it is.
    std::optional<engine::Vec3> offset;
    // Tested before grounded, so a jump during a forward run uses the running offset and not
    // jumpOffset.
    if (stance == CharacterState::Stand && mover.isRunning && movement.y > 0.1f) {
        if (moving) offset = runningOffset;
    } else if (grounded) {
        if (stance == CharacterState::Prone) {
            offset = proneOffset;
        } else if (stance == CharacterState::Crouch) {
            offset = crouchOffset;
        } else if (moving) {
            offset = std::abs(movement.x) > 0.1f ? turnOffset : originalOffset;
        }
    } else {
        offset = jumpOffset;
    }
    if (offset)
        transform().set_local_position(engine::maths::lerp(transform().local_position(), *offset,
                                                           engine::maths::clamp01(dt * AdjustSmooth)));

    if (moving) {
        blockWalk = false;
        set_float("Movement", movementInput);
        if (!hold_front || !look_to_front) localBodyAngle.y = inputAngle;
    } else if (mover.velMagnitude <= blockStopVelocity && std::abs(movement.x) < 0.1f) {
        localBodyAngle.y = 0.0f;
        set_bool("Run", false);
        set_float("Movement", 0.0f);
        blockWalk = true;
    }

    if (grounded) {
        // Uses the blockWalk value settled just above, so this must stay after it. The conditional
        // covers the whole OR, so blockWalk plays no part when exact_idle is set.
        set_bool("Idle", exact_idle ? inputMagnitude == 0.0f : inputMagnitude < 0.1f || blockWalk);
        bodyControl = inputMagnitude < 0.1f;
        set_bool("Jump", false);
        set_bool("Run", mover.isRunning && !blockWalk);
    } else {
        localBodyAngle.y = 0.0f;
        set_bool("Jump", true);
        set_bool("Idle", false);
        bodyControl = false;
    }
}

void BodyAnimatorBase::meshes_and_speed() {
    PlayerController& mover = *controller;
    const engine::Vec3 local = transform().local_position();
    // Judged by position, not stance, so the body stays visible until it has eased to within 0.1
    // of the prone offset.
    const bool hidden =
        proneDisableBody && local.y <= proneOffset.y + 0.1f && local.z <= proneOffset.z + 0.1f;
    for (const engine::Ref<engine::SkinnedRenderer>& mesh : meshes_)
        if (mesh) mesh->set_enabled(!hidden);

    // Water outranks running, and running outranks stance. Prone matches no branch and keeps the
    // last speed.
    if (mover.isInWater) {
        animationSpeed = animWaterSpeed;
    } else if (mover.isRunning) {
        animationSpeed = animRunSpeed;
    } else if (mover.characterState == CharacterState::Crouch) {
        animationSpeed = animCrouchSpeed;
    } else if (mover.characterState == CharacterState::Stand) {
        animationSpeed = animWalkSpeed;
    }
    // In velocity mode the chosen speed acts as the upper limit.
    set_float("AnimationSpeed", velocityBasedAnim
                                    ? engine::maths::clamp(mover.velMagnitude, 0.0f, animationSpeed)
                                    : animationSpeed);
}

void BodyAnimatorBase::uncontrolled_step(bool grounded) {
    if (grounded) {
        set_bool("Jump", false);
        set_bool("Run", false);
        set_bool("Idle", true);
    } else {
        set_bool("Jump", true);
    }
    localBodyAngle.y = 0.0f;
}

bool BodyAnimatorBase::finish_step_dead() {
    meshes_and_speed();
    // The death flag makes die run once, even though isDead stays set.
    if (!death && health && health->isDead) die();
    return death;
}

void BodyAnimatorBase::stop_turning() {
    set_bool("TurningRight", false);
    set_bool("TurningLeft", false);
}

float BodyAnimatorBase::wrap180(float angle) {
    // Maps to -180 up to but not including 180: 270 becomes -90, and 180 becomes -180.
    return engine::maths::repeat(angle + 180.0f, 360.0f) - 180.0f;
}

void BodyAnimatorBase::die() {
    // The camera moves only for a ragdoll death with both objects bound; otherwise it stays with
    // its present parent.
    if (ragdollDeath && CameraRoot && NewDeathCamParent) {
        CameraRoot->set_parent(NewDeathCamParent.get(), false);
        CameraRoot->transform().set_local_position(engine::Vec3{0.0f});
    }
    if (!ActivateLimbs.empty()) {
        engine::log::info("LimbVisibleLayer value: " + std::to_string(LimbVisibleLayer));
        // Layer numbers run from 0 to 31, so a larger value leaves the limbs on their own layers.
        if (LimbVisibleLayer <= 31u)
            for (const engine::Ref<engine::Object>& limb : ActivateLimbs)
                if (limb) limb->set_layer(static_cast<int>(LimbVisibleLayer));
    }
    for (const engine::Ref<engine::Object>& limb : DeactivateLimbs)
        if (limb) limb->set_active(false);
    // Switched off before the ragdoll starts, as an active animator would keep posing the bones
    // that physics should move.
    if (anim) anim->set_enabled(false);
    Ragdoll(ragdollDeath);
    death = true;
}

float BodyAnimatorBase::body_yaw_towards_target(float dt) {
    // Blends along the shorter arc, with the clamp stopping a long frame at the target.
    return engine::maths::lerp_angle(transform().local_euler_angles().y + bodyAngle.y, localBodyAngle.y,
                                     engine::maths::clamp01(dt * TurnSmooth));
}

void BodyAnimatorBase::set_body_yaw(float yaw) {
    transform().set_local_euler_angles({bodyAngle.x, yaw, bodyAngle.z});
}

void BodyAnimatorBase::bend_spine() {
    if (!cam) return;
    const engine::Vec3 local = transform().inverse_transform_point(cam->transform().position());
    // Yaw of the camera's position as seen from the body: local x 1 and z 1 give 45 degrees, then
    // limited by spineMaxRotation, x being the lower bound and y the upper.
    const float angle = engine::maths::clamp(std::atan2(local.x, local.z) * engine::maths::kRad2Deg,
                                             spineMaxRotation.x, spineMaxRotation.y);
    spineAngle = angle;
    adjustedSpineEuler = {0.0f, angle, 0.0f};
}

void BodyAnimatorBase::late_update() {
    if (death || !anim) return;
    // Pins the animated child to the body, so offsets come from move_step alone.
    anim->transform().set_local_position(engine::Vec3{0.0f});
    const float smooth_dt = runtime().smooth_delta_time();
    const engine::Vec3 goal = adjustedSpineEuler + transform().local_euler_angles();
    const float follow = engine::maths::clamp01(smooth_dt * lookSmoothSpeed);
    // Blended per axis as angles, so crossing 0 or 360 does not spin the spine the long way.
    for (int axis = 0; axis < 3; ++axis)
        smoothLookAngle[axis] = engine::maths::lerp_angle(smoothLookAngle[axis], goal[axis], follow);

    // A higher aimWeight lowers the influence: 5 gives 0.5, and 10 gives 0, which minWeight then
    // raises.
    const float target = std::max(1.0f - aimWeight / 10.0f, minWeight);
    smoothAimWeight = engine::maths::smooth_damp(smoothAimWeight, target, smoothAimVelocity, smooth_dt * 4.0f,
                                                 runtime().delta_time());
    // The smoothing above still runs in third person; only the bones are left alone.
    if (isThirdPerson) return;
    const engine::Quat look = engine::maths::inverse(engine::maths::euler(smoothLookAngle));
    const float share = engine::maths::clamp01(target);
    for (const SpineBone& spine : SpineBones) {
        engine::Object* bone = spine.Bone.get();
        // The first empty bone ends the chain, so bones listed after it are not bent.
        if (!bone) break;
        // The share picks a point between the bone's limits: 0.2 and 0.8 at share 0.5 give 0.5,
        // which smoothAimWeight then scales.
        const float weight =
            smoothAimWeight * (spine.WeightMin + share * (spine.WeightMax - spine.WeightMin));
        bone->transform().set_local_rotation(
            engine::maths::nlerp(bone->transform().local_rotation(), look, weight));
    }
}

void BodyAnimatorBase::set_bool(const char* name, bool value) {
    if (anim) anim->set_bool(name, value);
}

void BodyAnimatorBase::set_float(const char* name, float value) {
    if (anim) anim->set_float(name, value);
}

}  // namespace Brask::Player
