#pragma once

#include <optional>
#include <string_view>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class Object;
}
namespace Brask::Player {
class MouseLook;
}

// Keeps the third-person camera clear of walls: five rays around a check point pull the camera
// in along its depth on any hit and slide it sideways when one side only is blocked; looking
// down past a dead zone adds a further depth offset.
class CameraCollision_Avoidance : public engine::Script {
public:
    float lerpSpeed = 2.0f;
    engine::LayerMask layerMask = 0;
    // In the check point's space.
    engine::Vec3 rayOffset{0.0f};
    float rayLength = 10.0f;
    bool set_ray_end_as_raycast_end = false;
    // The camera that is moved.
    engine::Ref<engine::Object> target;
    engine::Ref<engine::Object> raycast_end;
    engine::Vec3 raycastEndOffset{0.0f};
    bool isLerpingTo = false;
    engine::Ref<Brask::Player::MouseLook> mouseLook;
    bool enable_transform_z_offest_when_mouselook_y_weight_is_smaller_than_point_half = false;
    float transform_original_local_z = 0.0f;
    float transform_original_local_y = 0.0f;
    float max_transform_z_offest = 0.5f;
    float max_transform_y_offest = 0.5f;
    float targetY = 0.0f;
    float targetZ = 0.0f;
    float extra_currentY = 0.0f;
    float extra_currentZ = 0.0f;
    // Dead zones below and above the level view, in pitch weight.
    float extra_lower_view_weight_to_start_the_moving = 0.1f;
    float extra_top_view_weight_to_start_the_moving = 0.1f;
    bool is_moving_transform_z = false;
    float lerp_speed_when_lower_view_transform = 3.5f;
    bool ray_hit_left = false;
    bool ray_hit_right = false;
    bool back_hit = false;
    bool back_left_hit = false;
    bool back_right_hit = false;
    // Nothing happens without it.
    engine::Ref<engine::Object> camera_avoidence_start_checking_point;
    float current_z = 0.0f;
    float move_z_max_Value = 0.5f;
    float move_z_min_Value = 0.0f;
    float leftSideOffset = 1.0f;
    float rightSideOffset = 0.5f;
    float right_startPointOffset = 2.0f;
    float rightRayLength = 4.0f;
    float left_startPointOffset = -2.0f;
    float leftRayLength = 4.0f;
    float move_x_Value = 0.0f;
    float move_x_max_right_Value = -0.5f;
    float move_x_min_right_Value = 0.0f;
    float move_x_max_left_Value = 0.5f;
    float move_x_min_left_Value = 0.0f;
    float raycast_distance_between_camera_avoidence_start_checking_point = 0.0f;
    float backLeftRayLength = 2.0f;
    float backRightRayLength = 2.0f;

    void start() override;
    void update() override;

    // An editor aid; no field declares a range here.
    std::optional<float> GetMaxRangeValue(std::string_view field) const;

private:
    void pitch_offset(float dt);
    bool cast(const engine::Vec3& origin, const engine::Vec3& direction, float length) const;
};
