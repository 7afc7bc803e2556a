/*
 * Computes how fast the two sides of a contact moved relatively.
 */
#include "engine/physics/collision.h"

#include <glm/geometric.hpp>

namespace engine {

float Collision::relative_speed() const { return glm::length(relative_velocity); }

}  // namespace engine
