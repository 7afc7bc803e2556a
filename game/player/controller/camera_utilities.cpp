/*
 * Eases Euler angles axis by axis with the current runtime's frame time, and multiplies two
 * vectors, holding no state of its own.
 */
#include "game/player/controller/camera_utilities.h"

#include "engine/core/runtime.h"

namespace Brask::Tools {

engine::Vec3 CameraUtilities::SmoothDampEuler(const engine::Vec3& current, const engine::Vec3& target,
                                              engine::Vec3& velocity, float smoothTime) {
    const float dt = engine::Runtime::current().delta_time();
    using engine::maths::smooth_damp_angle;
    // The caller must pass the same velocity on each call of one motion, since each axis reads and
    // updates its own component.
    return {smooth_damp_angle(current.x, target.x, velocity.x, smoothTime, dt),
            smooth_damp_angle(current.y, target.y, velocity.y, smoothTime, dt),
            smooth_damp_angle(current.z, target.z, velocity.z, smoothTime, dt)};
}

engine::Vec3 CameraUtilities::MultiplyVectors(const engine::Vec3& v, const engine::Vec3& w) { return v * w; }

}  // namespace Brask::Tools
