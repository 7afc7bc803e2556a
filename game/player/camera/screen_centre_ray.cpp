/*
 * Turns the screen centre into a world ray and casts it, returning both so that callers still have
 * a direction when nothing is hit.
 */
#include "game/player/camera/screen_centre_ray.h"

#include "engine/core/runtime.h"
#include "engine/media/camera.h"
#include "engine/physics/physics_world.h"

ScreenCentreRay cast_screen_centre_ray(engine::Runtime& runtime, const engine::Camera& camera,
                                       float maxDistance, engine::LayerMask layers) {
    // The division is done on integers: a height of 1081 gives 540, not 540.5.
    const engine::Vec2 centre{static_cast<float>(camera.screen_width() / 2),
                              static_cast<float>(camera.screen_height() / 2)};
    ScreenCentreRay out;
    out.ray = camera.ray_through_screen_point(centre);
    out.hit =
        engine::PhysicsWorld::of(runtime).ray_cast(out.ray.origin, out.ray.direction, maxDistance, layers);
    return out;
}
