/*
 * Gathers a pointer delta in the late step, from the mouse or from one tracked finger, and adds it
 * to a yaw and a pitch angle, which are applied on top of the rest rotations captured in start. A
 * press over blocking interface skips that frame's turn, and a lock or a running look-at turn
 * suspends it. The look-at routine rotates the transform directly and at its end converts the
 * result back into the two angles, so that input continues from there.
 */
#include "game/player/controller/mouse_look.h"

#include <cmath>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/media/camera.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui_system.h"
#include "game/player/controller/first_person_controller_manager.h"
#include "game/core/ui/ignore_point_over.h"
#include "game/player/controller/required.h"

namespace Brask::Player {

namespace maths = engine::maths;

namespace {

// Adds a turn below -360 and takes one off above 360, once each.
float wrap_once(float angle) {
    // One turn is enough for an angle that was clamped a frame ago: 370 becomes 10. A far larger
    // one stays out of range, as 800 becomes 440, and is left to the clamp.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return angle;
}

// The interface marker that lets the look go on under it, by its type's short name.

bool carries_ignore_marker(const engine::Object& object) { return object.get<Ignore_Point_Over>() != nullptr; }

engine::Quat world_rotation_of_parent(const engine::Transform& transform) {
    const engine::Transform* parent = transform.parent();
    return parent ? parent->rotation() : maths::kIdentity;
}

}  // namespace

void MouseLook::start() {
    if (First_Person_Controller_Manager::devicetype() == DeviceType::PC) {
        runtime().app().set_cursor_visible(false);
        runtime().app().set_cursor_lock(engine::CursorLock::Locked);
    }
    mainCamera = isLocalCamera ? get<engine::Camera>() : engine::Camera::main_camera(runtime());
    // Keeps physics contacts from turning the body against the look.
    if (engine::RigidBody* body = get<engine::RigidBody>()) body->freeze_rotation(true);
    // Both rest rotations must be taken before the first look step, which rebuilds the rotations
    // from them: angles of 0 mean the pose held here.
    originalRotation = transform().local_rotation();
    playerOriginalRotation = required(player, "player").transform().local_rotation();
    original_x_pos = transform().local_position().x;
    original_z_pos = transform().local_position().z;
}

void MouseLook::on_disable() {
    // A turn stopped by deactivation never reaches its end, which would hand the look back.
    if (!object().active_in_hierarchy()) isLookingAtTarget = false;
}

void MouseLook::late_update() {
    const engine::InputState& input = engine::InputState::of(runtime());
    const bool pc = First_Person_Controller_Manager::devicetype() == DeviceType::PC;
    const bool pressed =
        input.pressed(engine::MouseButton::Left) ||
        (input.touch_count() > 0 && input.touches().front().phase == engine::TouchPhase::Began);
    if (pressed && press_over_blocking_interface(input)) {
        // The frame's turn is lost, but a finger that began on the right half still becomes the
        // look finger: its Began phase shows only now.
        if (!pc && !lockLook && !isLookingAtTarget) track_touch(input, true);
        return;
    }
    if (lockLook || isLookingAtTarget) return;
    // Comes before handle_rotation, which scales its smoothing by this timekeeper's deltaTime.
    timekeeper.UpdateTime();
    if (pc) {
        const engine::Vec2 delta = input.mouse_delta();
        deltaInputX = delta.x;
        deltaInputY = lookInverted ? -delta.y : delta.y;
    } else if (input.touch_count() > 0) {
        track_touch(input, false);
    }
    handle_rotation();
}

// True when the pointer is over interface and none of the hits carries the marker. A single marked
// object anywhere in the stack lets the press through to the look.
bool MouseLook::press_over_blocking_interface(const engine::InputState& input) const {
    // Where the primary pointer went down: the mouse, or the first finger.
    engine::Vec2 position = input.mouse_position();
    if (!input.pressed(engine::MouseButton::Left) && input.touch_count() > 0)
        position = input.touches().front().position;
    const auto hits = engine::UiSystem::of(runtime()).raycast_all(position);
    if (hits.empty()) return false;
    for (const auto& hit : hits)
        if (hit.object && carries_ignore_marker(*hit.object)) return false;
    return true;
}

// Looks for a touch that begins on the right half until one is found, then reads that finger
// alone, so another finger on the stick cannot turn the view. The touch that is picked gives no
// turn in the frame it is picked.
void MouseLook::track_touch(const engine::InputState& input, bool acquire_only) {
    const int half_width = input.screen_width() / 2;
    for (const engine::Touch& touch : input.touches()) {
        if (!rotationTouchFingerId) {
            // The test is strict: on a screen 1920 wide, x = 960 still belongs to the left half.
            if (touch.phase == engine::TouchPhase::Began && touch.position.x > static_cast<float>(half_width))
                rotationTouchFingerId = touch.finger_id;
            continue;
        }
        // In a blocked frame a finger already held is left as it is, its movement unread.
        if (acquire_only) return;
        if (touch.finger_id != *rotationTouchFingerId) continue;
        switch (touch.phase) {
            case engine::TouchPhase::Moved:
                deltaInputX = touch.delta.x * sensitivityX;
                deltaInputY = (lookInverted ? -touch.delta.y : touch.delta.y) * sensitivityY;
                break;
            // The deltas are members that outlive the frame, and handle_rotation adds them again
            // in the next one, so a resting finger has to zero them.
            case engine::TouchPhase::Stationary:
                deltaInputX = 0.0f;
                deltaInputY = 0.0f;
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Cancelled:
                // A cancelled touch is gone as surely as an ended one; keeping it would keep its
                // last delta and spin the view.
                deltaInputX = 0.0f;
                deltaInputY = 0.0f;
                rotationTouchFingerId.reset();
                break;
            case engine::TouchPhase::Began:
                break;
        }
        return;
    }
}

// The turn scales with the field of view, so a zoomed camera turns more slowly. A mouse delta of
// 10 at a field of view of 60 adds 10 * 0.3 / 30 * 60 = 6 degrees of yaw, and at 30 it adds 3.
void MouseLook::handle_rotation() {
    const float fov = required(mainCamera, "mainCamera").field_of_view();
    switch (axes) {
        case RotationAxes::MouseXAndY: {
            engine::Object& body = required(player, "player");
            rotationX =
                ClampAngle(rotationX + deltaInputX * 0.3f / 30.0f * fov + offsetX, minimumX, maximumX);
            rotationY += sensitivityY * deltaInputY / 30.0f * fov + offsetY;
            // Runs after the general yaw clamp, so where the two ranges disagree the body range
            // wins.
            if (bodyClamp) rotationX = ClampBodyAngle(rotationX);
            rotationY = ClampAngle(rotationY, minimumY, maximumY);
            // The sensitivity multiplies the stored angle, after the clamp: with sensitivx_ at 2,
            // a rotationX of 60 turns the player by 120 degrees. take_angles_from divides by it
            // for the same reason.
            const engine::Quat yaw =
                playerOriginalRotation * maths::angle_axis(rotationX * sensitivx_, maths::kUp);
            const engine::Quat pitch =
                originalRotation * maths::angle_axis(rotationY * sensitivy_, maths::kLeft);
            if (smoothLook) {
                // Covers a share of the remaining turn per frame: smoothTime 5 and a frame of 0.02
                // s give a tenth of it.
                const float step = smoothTime * timekeeper.deltaTime();
                body.transform().set_local_rotation(
                    maths::slerp(body.transform().local_rotation(), yaw, step));
                transform().set_local_rotation(maths::slerp(transform().local_rotation(), pitch, step));
            } else {
                body.transform().set_local_rotation(yaw);
                transform().set_local_rotation(pitch);
            }
            break;
        }
        // The single-axis modes turn this object instead of the player and divide by 60, so the
        // same delta turns half as far as in the combined mode.
        case RotationAxes::MouseX:
            rotationX =
                ClampAngle(rotationX + deltaInputX * 0.3f / 60.0f * fov + offsetX, minimumX, maximumX);
            transform().set_local_rotation(originalRotation *
                                           maths::angle_axis(rotationX * sensitivx_, maths::kUp));
            break;
        case RotationAxes::MouseY:
            rotationY = ClampAngle(rotationY + sensitivityY * deltaInputY / 60.0f * fov + offsetY, minimumY,
                                   maximumY);
            transform().set_local_rotation(originalRotation *
                                           maths::angle_axis(rotationY * sensitivy_, maths::kLeft));
            break;
    }
    offsetX = 0.0f;
    offsetY = 0.0f;
}

// Limits of -60 and 60 give 0.5, and -30 and 60 give 30 / 90, a third. Equal limits would divide
// by zero, so they give 0.
float MouseLook::get_middle_weight_for_minmax_y() const {
    if (minimumY == maximumY) return 0.0f;
    return maths::clamp01((0.0f - minimumY) / (maximumY - minimumY));
}

float MouseLook::CheckProximityToMinRotation_Y_weight() const {
    if (minimumY == maximumY) return 0.0f;
    return maths::clamp01((rotationY - minimumY) / (maximumY - minimumY));
}

float MouseLook::ClampAngle(float angle, float min, float max) {
    return maths::clamp(wrap_once(angle), min, max);
}

float MouseLook::ClampBodyAngle(float angle) const { return maths::clamp(angle, clampRange.x, clampRange.y); }

// The limits are fixed at the moment of the call and do not follow later turns: a rotationX of 40
// with -30 and 30 gives 10 to 70. They take effect while bodyClamp is on.
void MouseLook::SetClampRange(float min, float max) {
    clampRange = {wrap_once(rotationX + min), wrap_once(rotationX + max)};
}

engine::RoutineHandle MouseLook::PlayerLookAtTarget(engine::Vec3 targetPoint, float duration) {
    if (!std::isfinite(targetPoint.x) || !std::isfinite(targetPoint.y) || !std::isfinite(targetPoint.z)) {
        engine::log::warning("PlayerLookAtTarget: the target point is not finite");
        return {};
    }
    return start_routine(SmoothLookAt(targetPoint, duration));
}

engine::Routine MouseLook::SmoothLookAt(engine::Vec3 targetPoint, float duration) {
    // The look input waits while the turn runs, and takes over from where it ends.
    isLookingAtTarget = true;
    const engine::Quat initial = transform().rotation();
    // The direction is taken once, so movement during the turn is not followed.
    const engine::Quat target = maths::look_rotation(targetPoint - transform().position());
    float elapsed = 0.0f;
    // A duration of 0 or less skips the loop, which also avoids the division, and the view lands
    // at once.
    while (elapsed < duration) {
        elapsed += runtime().delta_time();
        transform().set_rotation(maths::slerp(initial, target, elapsed / duration));
        co_await engine::next_frame();
    }
    transform().set_rotation(target);
    // Has to happen before the flag drops: the next look step rebuilds the rotations from
    // rotationX and rotationY and would jump back to the old view.
    take_angles_from(target);
    isLookingAtTarget = false;
    engine::log::info("Rotation to target completed.");
}

void MouseLook::take_angles_from(const engine::Quat& world_rotation) {
    // The view's forward in the frame the yaw is measured in, with the rest pose taken out.
    const bool on_player = axes == RotationAxes::MouseXAndY && player;
    const engine::Transform& yaw_owner = on_player ? player->transform() : transform();
    const engine::Quat rest = on_player ? playerOriginalRotation : originalRotation;
    const engine::Vec3 forward = maths::rotate(maths::inverse(world_rotation_of_parent(yaw_owner) * rest),
                                               maths::rotate(world_rotation, maths::kForward));
    // A forward of (1, 0, 1) gives a yaw of 45 degrees; with sensitivx_ at 1.5 it is stored as 30.
    const float yaw = std::atan2(forward.x, forward.z) * maths::kRad2Deg;
    const float pitch = std::atan2(forward.y, std::hypot(forward.x, forward.z)) * maths::kRad2Deg;
    // A zero sensitivity cannot be divided out, so that angle keeps its value. A target beyond the
    // limits is stored at the limit, and the next look step brings the view back toward it.
    if (axes != RotationAxes::MouseY && sensitivx_ != 0.0f)
        rotationX = ClampAngle(yaw / sensitivx_, minimumX, maximumX);
    if (axes != RotationAxes::MouseX && sensitivy_ != 0.0f)
        rotationY = ClampAngle(pitch / sensitivy_, minimumY, maximumY);
}

}  // namespace Brask::Player
