/*
 * Turns the stick's movement into animation flags and a limited body yaw each frame. update
 * chooses between backward, sideways and forward walking, passes the grounded or airborne step to
 * the base class, then eases and limits the yaw unless the body is dead. Two choices carry over
 * from the frame before: look_to_front reads input_negative, and the sideways flags read
 * isWithinBody_RotateAngleRange, before update refreshes either.
 */
#include "game/player/controller/body_animator_third_person.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "game/player/controller/long_press_handler.h"
#include "game/player/controller/mouse_look.h"
#include "game/player/controller/player_controller.h"
#include "game/player/controller/required.h"

namespace Brask::Player {

namespace {

// The body turns at most this far either way while walking backward.
constexpr float kBackwardYaw = 30.0f;

// A yaw within 0..30 or 330..360 stays; any other goes to the nearer end of the nearer range.
float hold_backward_yaw(float yaw) {
    // repeat brings a signed yaw into 0..360 first, so -20 becomes 340 and stays, while -100
    // becomes 260 and ends at 330.
    const float turned = engine::maths::repeat(yaw, 360.0f);
    if (turned <= kBackwardYaw || turned >= 360.0f - kBackwardYaw) return turned;
    return turned < 180.0f ? kBackwardYaw : 360.0f - kBackwardYaw;
}

}  // namespace

float BodyAnimator_Third_Person::TriangleArea(float x1, float y1, float x2, float y2, float x3, float y3) {
    return std::abs(x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2)) / 2.0f;
}

bool BodyAnimator_Third_Person::IsInLowerTriangle(float x, float y) {
    constexpr float ax = 0.0f, ay = 1.0f, bx = -1.9f, by = -1.9f, cx = 1.9f, cy = -1.9f;
    const float whole = TriangleArea(ax, ay, bx, by, cx, cy);
    // A point inside splits the triangle into three whose areas add up to the whole, 5.51; a point
    // outside gives a larger sum. (0, -1) gives 1.71 + 1.9 + 1.9 = 5.51, but (1, -0.2) gives 6.13
    // and fails. The 0.01 tolerance absorbs float rounding.
    const float parts = TriangleArea(x, y, bx, by, cx, cy) + TriangleArea(ax, ay, x, y, cx, cy) +
                        TriangleArea(ax, ay, bx, by, x, y);
    return std::abs(parts - whole) <= 0.01f;
}

void BodyAnimator_Third_Person::awake() {
    find_companions(true);
    place_body();
}

void BodyAnimator_Third_Person::start() { prepare(); }

void BodyAnimator_Third_Person::update() {
    PlayerController& mover = required(controller, "The mover of BodyAnimator_Third_Person");
    look_to_front =
        input_negative ||
        required(shoot_longPressHandler, "The shoot button of BodyAnimator_Third_Person").IsLongPressActive;
    const float dt = runtime().delta_time();
    mouseSpeed = mouseLook ? mouseLook->deltaInputX : 0.0f;
    movement = mover.GetMovementValue();
    input_negative = movement.y < -0.1f;

    // The test on y is needed as well, because the triangle reaches up to y = 1 and so contains
    // the resting stick at (0, 0).
    if (movement.y < -0.1f && IsInLowerTriangle(movement.x, movement.y)) {
        isInLowerTriangle = true;
        set_bool("BACKWARD", true);
        for (const char* name : {"WALK_LEFT", "WALK_RIGHT", "Idle", "Run", "Jump"}) set_bool(name, false);
    } else {
        isInLowerTriangle = false;
        set_bool("BACKWARD", false);
    }

    if (isWithinBody_RotateAngleRange) {
        should_walk_left = should_walk_right = false;
    } else {
        should_walk_left = movement.x < -0.1f;
        should_walk_right = movement.x > 0.1f;
    }
    set_bool("WALK_LEFT", should_walk_left && !isInLowerTriangle);
    set_bool("WALK_RIGHT", should_walk_right && !isInLowerTriangle);
    if (should_walk_left || should_walk_right)
        for (const char* name : {"Idle", "Run", "Jump"}) set_bool(name, false);

    inputAngle = InputToAngle(movement.x, movement.y);
    const float around = wrap180(inputAngle);
    // With the default limits and offset this accepts -55..55 degrees. The result decides the
    // sideways flags of the next frame.
    isWithinBody_RotateAngleRange = around >= Body_rotate_ForwardminAngle - angleOffset &&
                                    around <= angleOffset + Body_rotate_Forward_maxAngle;
    movementInput = InputMagnitude(movement.x, movement.y);
    inputMagnitude = InputMagnitudeClamped(movement.x, movement.y);
    set_bool("Crouch", mover.characterState != CharacterState::Stand);

    const bool grounded = mover.IsGrounded();
    if (mover.isControllable) {
        move_step(grounded, false, true);
        if (std::abs(mouseSpeed) < 0.1f) stop_turning();
    } else {
        uncontrolled_step(grounded);
    }

    // Once dead, the yaw and the spine are no longer driven from here.
    if (finish_step_dead()) return;

    // The clamp needs a signed angle: 350 must become -10 to stay inside -45..45, or it would be
    // cut to 45.
    float yaw = wrap180(body_yaw_towards_target(dt));
    yaw = input_negative
              ? hold_backward_yaw(yaw)
              : engine::maths::clamp(yaw, Body_rotate_ForwardminAngle, Body_rotate_Forward_maxAngle);
    set_body_yaw(yaw);
    bend_spine();
}

}  // namespace Brask::Player
