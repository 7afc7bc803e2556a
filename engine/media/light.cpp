/*
 * Keeps light settings in range: non-finite input leaves the old value, negative intensity or
 * range becomes 0, and cone angles are clamped.
 */
#include "engine/media/light.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Light::set_intensity(float intensity) {
    if (std::isfinite(intensity)) intensity_ = std::max(0.0f, intensity);
}

void Light::set_range(float range) {
    if (std::isfinite(range)) range_ = std::max(0.0f, range);
}

void Light::set_cone_angle(float degrees) {
    if (std::isfinite(degrees)) cone_angle_ = maths::clamp(degrees, 1.0f, 179.0f);
}

}  // namespace engine
