/*
 * Drives the first-person body each frame from the mover's state and the look. The update reads
 * input, picks the ladder, normal or uncontrolled branch, settles death, then turns the body and
 * measures the spine angle. The late update lets the base pose the spine and then writes the world
 * yaw for the angled-body mode.
 */
#include "game/player/controller/body_animator.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/core/transform.h"
#include "engine/media/renderer.h"
#include "game/player/controller/long_press_handler.h"
#include "game/player/controller/mouse_look.h"
#include "game/player/controller/player_controller.h"
#include "game/player/controller/required.h"
#include "game/player/controller/script_manager.h"

namespace Brask::Player {

void BodyAnimator::awake() {
    // Health is optional here; without it the death check never fires.
    find_companions(false);
    place_body();
}

void BodyAnimator::start() {
    // Must come first, since it fills the mesh list used below.
    prepare();
    if (!visibleToCamera)
        for (const engine::Ref<engine::SkinnedRenderer>& mesh : meshes_)
            if (mesh) mesh->object().set_layer(static_cast<int>(InvisibleLayer));
}

void BodyAnimator::turn_step() {
    if (angledBody) {
        // In this mode body_yaw_step raises the turning flags, so here they are only cleared once
        // the mouse is nearly still.
        if (std::abs(mouseSpeed) < 0.1f) stop_turning();
        return;
    }
    MouseLook* look = scriptManager ? scriptManager->C<MouseLook>() : nullptr;
    if (look && look->enabled()) {
        const bool right = mouseSpeed > turnMouseTrigger;
        set_bool("TurningRight", right);
        set_bool("TurningLeft", !right && mouseSpeed < -turnMouseTrigger);
    } else {
        stop_turning();
    }
}

void BodyAnimator::update() {
    look_to_front = required(shoot_longPressHandler, "The shoot button of BodyAnimator").IsLongPressActive;
    PlayerController& mover = required(controller, "The mover of BodyAnimator");
    const float dt = runtime().delta_time();
    mouseSpeed = mouseLook ? mouseLook->deltaInputX : 0.0f;
    ladderReady = mover.ladderReady;
    movement = mover.GetMovementValue();
    inputAngle = InputToAngle(movement.x, movement.y);
    movementInput = InputMagnitude(movement.x, movement.y);
    inputMagnitude = InputMagnitudeClamped(movement.x, movement.y);
    // Prone sets this flag too.
    set_bool("Crouch", mover.characterState != CharacterState::Stand);
    set_bool("ClimbLadder", ladderReady);

    const bool grounded = mover.IsGrounded();
    // A ladder is climbed even while the mover is not controllable.
    if (mover.isControllable || ladderReady) {
        if (ladderReady) {
            stop_turning();
            set_bool("Idle", false);
            set_bool("Jump", false);
            // Signed, so pulling back gives a negative climb speed.
            set_float("ClimbSpeed", movementInput);
            localBodyAngle.y = 0.0f;
        } else {
            if (look_to_front)
                localBodyAngle.y += (0.0f - localBodyAngle.y) * engine::maths::clamp01(dt * TurnSmooth);
            move_step(grounded, true, false);
            turn_step();
        }
    } else {
        if (grounded) stop_turning();
        uncontrolled_step(grounded);
    }

    // Also refreshes mesh visibility and animation speed, so it has to run every frame. After
    // death nothing below may turn the body.
    if (finish_step_dead()) return;
    body_yaw_step(dt);
    bend_spine();
}

void BodyAnimator::body_yaw_step(float dt) {
    if (!angledBody) {
        float yaw = body_yaw_towards_target(dt);
        yaw = engine::maths::clamp(wrap180(yaw), Body_rotate_minAngle, Body_rotate_maxAngle);
        set_body_yaw(yaw);
        engine::log::info(engine::text::float_text(glm::length(engine::Vec3{bodyAngle.x, yaw, bodyAngle.z})));
        return;
    }
    if (!bodyControl || ladderReady) {
        const float yaw = body_yaw_towards_target(dt);
        set_body_yaw(yaw);
        yBodyAngle = root_yaw();
        // Keeps the world yaw in step with the local one, so the dead-zone branch takes over from
        // the current facing without a jump.
        yBodyRotation = yaw + yBodyAngle;
        set_clamp_range();
        return;
    }
    // Measured by the previous frame's bend_spine, which runs after this step.
    const float spine = spineAngle;
    if (spine <= static_cast<float>(minBodyMaxDeadzone) || spine >= static_cast<float>(maxBodyMaxDeadzone)) {
        const float past = std::abs(static_cast<float>(maxBodyMaxDeadzone - maxAngleBody));
        yBodyAngle = spine > 0.0f ? root_yaw() - spine - past : root_yaw() - spine + past;
        yBodyRotation = yBodyAngle;
        TurnAnimation(spine);
    } else if (spine <= static_cast<float>(minAngleBody) || spine >= static_cast<float>(maxAngleBody)) {
        yBodyAngle = root_yaw();
        TurnAnimation(spine);
    }
    // Aims at the nearest equivalent angle: from 350 towards 10 the goal becomes 370, a turn of 20
    // rather than 340 back.
    yBodyRotation = engine::maths::smooth_damp(
        yBodyRotation, yBodyRotation + engine::maths::delta_angle(yBodyRotation, yBodyAngle),
        smoothBodyVelocity, dt * rotateBodySpeed, dt);
}

void BodyAnimator::late_update() {
    BodyAnimatorBase::late_update();
    if (death || !bodyControl || !angledBody) return;
    const engine::Vec3 euler = transform().euler_angles();
    // Written in world space, so a turning parent does not carry the standing body with it.
    transform().set_rotation(engine::maths::euler(euler.x, yBodyRotation, euler.z));
}

}  // namespace Brask::Player
