/*
 * Measures a route by summing the straight segments between its corners, and resets it for reuse.
 */
#include "engine/nav/nav_path.h"

namespace engine {

float NavPath::length() const {
    float total = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

void NavPath::clear() {
    status = NavPathStatus::Invalid;
    corners.clear();
}

}  // namespace engine
