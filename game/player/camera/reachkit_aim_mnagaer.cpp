/*
 * Runs two independent steps per frame: a marker follows the point under the screen centre, and an
 * aim target is pushed out when it comes too near the bone. Either step is skipped when its
 * objects are not set.
 */
#include "game/player/camera/reachkit_aim_mnagaer.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/player/camera/screen_centre_ray.h"

namespace {
// Where the aim rests when the centre ray finds nothing.
constexpr float kMissDistance = 50.0f;
}  // namespace

void Reachkit_Aim_Mnagaer::update() {
    if (playerCamera) {
        const ScreenCentreRay aim =
            cast_screen_centre_ray(runtime(), *playerCamera, maxDistance, targetLayer);
        const engine::Vec3 goal = aim.hit ? aim.hit->point : aim.ray.point_at(kMissDistance);
        if (hitPointSphere) {
            engine::Transform& marker = hitPointSphere->transform();
            // At moveSpeed 5 and a frame of 0.02 s the marker covers a tenth of the remaining gap.
            marker.set_position(
                engine::maths::lerp(marker.position(), goal, runtime().delta_time() * moveSpeed));
        }
    }
    if (!aimTarget || !aimTransform) return;
    const engine::Vec3 bone = aimTransform->transform().position();
    const engine::Vec3 aimed = aimTarget->transform().position();
    target_distance_to_aim = engine::maths::distance(bone, aimed);
    // With a minimum of 1, a target 0.4 away moves out to 1 in the same direction, while
    // target_distance_to_aim keeps the measured 0.4.
    if (target_distance_to_aim < minAimDistance)
        aimTarget->transform().set_position(bone +
                                            engine::maths::normalize_safe(aimed - bone) * minAimDistance);
}
