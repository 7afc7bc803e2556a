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

// Casts a ray through the screen centre every frame and eases a marker toward what it hits.
class Aim_Screen_Center : public engine::Script {
public:
    // Draws the ray in the editor only.
    bool enable_ray = false;
    engine::LayerMask targetLayer = 0;
    engine::Ref<engine::Camera> playerCamera;
    float maxDistance = 100.0f;
    float speed = 5.0f;
    // The last hit point; empty after a miss.
    std::optional<engine::Vec3> point;
    engine::Ref<engine::Object> hitPointSphere;

    void update() override;
};
