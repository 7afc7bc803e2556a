/*
 * Turns ray hits into eased camera offsets every frame. pitch_offset(), when switched on, moves
 * extra_currentZ toward a goal based on the depth start() recorded; then five casts set the hit
 * flags, which choose the goals for current_z and move_x_Value. These eased values stay in fields
 * between frames, so the camera glides instead of jumping. The target's local position is written
 * last.
 */
#include "game/player/camera/camera_collision_avoidance.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/physics/physics_world.h"
#include "game/player/controller/mouse_look.h"

namespace {

constexpr float kDiagonalDegrees = 45.0f;

// Moves value toward goal by a fraction of the gap. Clamping the fraction to 1 means a long frame
// lands on the goal and never passes it.
float ease(float value, float goal, float rate) {
    return value + (goal - value) * engine::maths::clamp01(rate);
}

}  // namespace

void CameraCollision_Avoidance::start() {
    // These resting values are the base for the pitch goals; measuring from them keeps the offsets
    // from adding up frame after frame.
    transform_original_local_z = transform().local_position().z;
    transform_original_local_y = transform().local_position().y;
    engine::log::info(engine::text::float_text(transform_original_local_z));
}

std::optional<float> CameraCollision_Avoidance::GetMaxRangeValue(std::string_view /*field*/) const {
    return std::nullopt;
}

void CameraCollision_Avoidance::pitch_offset(float dt) {
    const float w = mouseLook->get_middle_weight_for_minmax_y();
    const float a = mouseLook->CheckProximityToMinRotation_Y_weight();
    float k = 0.0f;
    if (a > w + extra_top_view_weight_to_start_the_moving) {
        engine::log::info("in top");
        // With the level view at the very bottom of the range, any look up is all the way up.
        k = w > 0.0f ? engine::maths::clamp01(a / w) : 1.0f;
        targetZ = transform_original_local_z + k * max_transform_z_offest;
        targetY = transform_original_local_y + k * max_transform_y_offest;
    } else if (a < w - extra_lower_view_weight_to_start_the_moving) {
        engine::log::info("in lower");
        is_moving_transform_z = true;
        // Grows from the level view downward: w = 0.5 and a = 0.25 give k = 0.5, so the default
        // 0.5 maximum puts targetZ 0.25 beyond the resting depth.
        k = engine::maths::clamp01((w - a) / w);
        targetZ = transform_original_local_z + k * max_transform_z_offest;
        targetY = transform_original_local_y + k * max_transform_y_offest;
    } else {
        engine::log::info("in middle");
        is_moving_transform_z = false;
        // Inside the dead zone the goals return to rest, and the easing below brings the offset
        // back gradually.
        targetZ = transform_original_local_z;
        targetY = transform_original_local_y;
    }
    extra_currentZ = ease(extra_currentZ, targetZ, lerp_speed_when_lower_view_transform * dt);
    extra_currentY = ease(extra_currentY, targetY, lerp_speed_when_lower_view_transform * dt);
}

bool CameraCollision_Avoidance::cast(const engine::Vec3& origin, const engine::Vec3& direction,
                                     float length) const {
    return engine::PhysicsWorld::of(runtime()).ray_cast(origin, direction, length, layerMask).has_value();
}

void CameraCollision_Avoidance::update() {
    const float dt = runtime().delta_time();
    // Runs before the check point is tested, so the pitch offset keeps easing even without one.
    if (enable_transform_z_offest_when_mouselook_y_weight_is_smaller_than_point_half && mouseLook)
        pitch_offset(dt);

    if (!camera_avoidence_start_checking_point) return;
    const engine::Transform& point = camera_avoidence_start_checking_point->transform();
    if (target)
        raycast_distance_between_camera_avoidence_start_checking_point =
            engine::maths::distance(target->transform().position(), point.position());

    const engine::Vec3 start = point.position() + point.transform_direction(rayOffset);
    // The ray ends at raycast_end only if the option is on and the object is set; otherwise it
    // runs rayLength straight behind the check point.
    const engine::Vec3 end = set_ray_end_as_raycast_end && raycast_end
                                 ? raycast_end->transform().position() +
                                       raycast_end->transform().transform_direction(raycastEndOffset)
                                 : start - point.forward() * rayLength;
    back_hit = cast(start, end - start, engine::maths::distance(start, end));

    // The side rays start across the check point from the side they test: a wall thick enough
    // to hold their start is ignored by them, a thin one is seen by both.
    const engine::Vec3 right = transform().right();
    ray_hit_left = cast(point.position() - right * left_startPointOffset, -right, leftRayLength);
    ray_hit_right = cast(point.position() - right * right_startPointOffset, right, rightRayLength);

    const engine::Vec3 back = -point.forward();
    // The diagonals are the backward direction turned 45 degrees either way about world up,
    // filling the gaps between the back ray and the side rays.
    const engine::Vec3 back_toward_right =
        engine::maths::rotate(engine::maths::angle_axis(-kDiagonalDegrees, engine::maths::kUp), back);
    const engine::Vec3 back_toward_left =
        engine::maths::rotate(engine::maths::angle_axis(kDiagonalDegrees, engine::maths::kUp), back);
    back_right_hit = cast(start, back_toward_right, backLeftRayLength);
    back_left_hit = cast(start, back_toward_left, backRightRayLength);

    isLerpingTo = back_hit || ray_hit_left || ray_hit_right || back_left_hit || back_right_hit;
    // With the defaults and a 0.1-second frame, a hit takes current_z from 0 to 0.1, then 0.18,
    // closing on 0.5. Once all five rays are clear it eases back to the minimum.
    current_z = ease(current_z, isLerpingTo ? move_z_max_Value : move_z_min_Value, lerpSpeed * dt);

    const bool left_blocked = ray_hit_left || back_left_hit;
    const bool right_blocked = ray_hit_right || back_right_hit;
    // Blocked on both sides or on neither, the camera heads back to the middle, as a sideways move
    // would only suit a single wall.
    float side = 0.0f;
    if (left_blocked && !right_blocked) side = move_x_max_left_Value;
    if (right_blocked && !left_blocked) side = move_x_max_right_Value;
    // Sideways motion eases at twice the rate of the depth.
    move_x_Value = ease(move_x_Value, side, 2.0f * lerpSpeed * dt);

    // Without a target the rays and flags are still updated; only the move is skipped.
    if (!target) return;
    engine::Transform& camera = target->transform();
    camera.set_local_position({move_x_Value, camera.local_position().y, current_z + extra_currentZ});
}
