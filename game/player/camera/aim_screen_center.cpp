/*
 * Stores each frame's hit in point and eases the marker toward it; on a miss point empties and the
 * marker stays put.
 */
#include "game/player/camera/aim_screen_center.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/player/camera/screen_centre_ray.h"

void Aim_Screen_Center::update() {
    if (!playerCamera) return;
    const ScreenCentreRay aim = cast_screen_centre_ray(runtime(), *playerCamera, maxDistance, targetLayer);
    if (!aim.hit) {
        point.reset();
        return;
    }
    point = aim.hit->point;
    if (!hitPointSphere) return;
    engine::Transform& marker = hitPointSphere->transform();
    // Speed 5 over 0.02 seconds covers a tenth of the remaining distance.
    marker.set_position(engine::maths::lerp(marker.position(), *point, runtime().delta_time() * speed));
}
