#pragma once

#include <cstdint>
#include <string>

#include "engine/core/maths.h"
#include "game/core/singleton.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

// Launches pooled throwables from just in front of the main camera toward an aim point, one at
// a time or in ring formations, each turned by a small random recoil.
class Spawn_Object_In_Front_Of_Camera_With_Formation
    : public Singleton<Spawn_Object_In_Front_Of_Camera_With_Formation> {
public:
    int32_t numberofObjects_to_spawn_each_time = 3;
    // The launch centre: the camera's position + forward x the first + up x the second.
    float spawn_point_forward_offsetAmount = 1.0f;
    float spawn_point_up_offsetAmount = 0.0f;
    // Raised along world up onto the aim point (not for the solid rings).
    float aim_target_point_up_offsetAmount = 0.0f;
    // The pool tag of the launched objects.
    std::string object_pooler_name;
    bool spawn_by_time = false;
    float timer = 0.0f;
    float spawnInterval = 1.0f;
    bool sequentially_naming = false;
    int32_t nextSequentialNumber = 1;
    bool use_recoil = true;
    // Degrees about each axis.
    float maxRecoilAngle = 2.0f;
    // Spacing between neighbours on a ring.
    float solid_circle_distance = 0.2f;
    float hollow_circle_distance = 0.2f;

    void update() override;

    void spawn_single_obj_and_aim_to_center();
    void spawn_single_obj_and_aim_to_target(const engine::Vec3& point);
    void spawn_multiple_obj_and_aim_to_target_arranged_in_a_hollow_circle(const engine::Vec3& point);
    void spawn_multiple_obj_and_aim_to_target_arranged_in_a_solid_circle(const engine::Vec3& point);
    // The radius of a ring of n neighbours spaced d apart; 0 for fewer than two.
    static float CalculateCircleRadius(int32_t count, float spacing);
    void set_sequentially_name(engine::Object& launched);

private:
    // Where launches start, and the camera they are seen from; false without a main camera.
    bool launch_frame(engine::Vec3& centre, const engine::Camera*& camera);
    engine::Quat with_recoil(const engine::Quat& aim);
    // One launched object from the pool, reset and named; null when the pool gave none.
    engine::Object* launch(const engine::Vec3& position, const engine::Quat& rotation);
};
