#pragma once

#include <optional>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

// Screen-centre aiming for the inverse-kinematics rig: a marker eased toward what the centre ray
// hits (or a point far along it), and an aim target kept at least minAimDistance from the bone.
class Reachkit_Aim_Mnagaer : public engine::Script {
public:
    engine::Ref<engine::Object> aimTarget;
    // The aiming bone.
    engine::Ref<engine::Object> aimTransform;
    float minAimDistance = 1.0f;
    float target_distance_to_aim = 0.0f;
    bool enable_ray = false;
    engine::LayerMask targetLayer = 0;
    engine::Ref<engine::Camera> playerCamera;
    float maxDistance = 100.0f;
    float moveSpeed = 5.0f;
    engine::Ref<engine::Object> hitPointSphere;
    std::optional<engine::Vec3> point;

    void update() override;
};
