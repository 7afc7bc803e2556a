#pragma once

#include "engine/core/maths.h"

namespace Brask::Tools {

class CameraUtilities {
public:
    // Each axis eased toward its target angle the shortest way round, critically damped, over
    // this frame's time; velocity keeps each axis's speed between calls.
    static engine::Vec3 SmoothDampEuler(const engine::Vec3& current, const engine::Vec3& target,
                                        engine::Vec3& velocity, float smoothTime);
    static engine::Vec3 MultiplyVectors(const engine::Vec3& v, const engine::Vec3& w);
};

}  // namespace Brask::Tools
