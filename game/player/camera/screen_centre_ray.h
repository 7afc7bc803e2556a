#pragma once

#include <optional>

#include "engine/core/geometry.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/ray_hit.h"

namespace engine {
class Camera;
class Runtime;
}  // namespace engine

// The aim ray of both screen-centre aimers: through the middle pixel of the screen, as whole
// pixels, and what it hits within maxDistance on the layers given.
struct ScreenCentreRay {
    engine::Ray ray;
    std::optional<engine::RayHit> hit;
};

ScreenCentreRay cast_screen_centre_ray(engine::Runtime& runtime, const engine::Camera& camera,
                                       float maxDistance, engine::LayerMask layers);
