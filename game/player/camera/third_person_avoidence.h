#pragma once

#include <vector>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class Camera;
class Collider;
class Object;
}  // namespace engine
namespace Brask::Player {
class MouseLook;
}
class Trigger_Detection;

// Snaps the camera to a fixed avoidance point while a collider of a chosen layer is in its view,
// and eases it back once the view is clear and the camera is not inside a trigger.
class Third_Person_Avoidence : public engine::Script {
public:
    engine::Ref<Trigger_Detection> trigger_Detection;
    engine::Ref<engine::Camera> camera;
    // Return speed.
    float speed = 5.0f;
    engine::Ref<engine::Object> target;
    engine::Ref<engine::Object> target_avoidence_point;
    engine::Ref<Brask::Player::MouseLook> mouseLook;
    // In this object's parent space, taken when it starts.
    engine::Vec3 inverse_original_target_LocalPosition{0.0f};
    engine::Vec3 inverse_avoidenceLocalPosition{0.0f};
    float detectionDistance = 100.0f;
    engine::LayerMask camera_avoidence_collider_targetLayer = 0;

    void start() override;
    void update() override;

private:
    engine::Vec3 in_parent_space(const engine::Vec3& world) const;
    // Reused every frame, so the search allocates nothing once warm.
    std::vector<engine::Collider*> nearby_;
};
