#pragma once

#include <cstdint>
#include <string>

#include "engine/core/maths.h"

namespace engine {
class RigidBody;
class Runtime;
class Transform;
}  // namespace engine

// What the thrown spear and brick share: their own gravity in flight, and the experience they
// show where they land.
namespace projectiles {

// velocity += up x gravity x step; the body then faces along its flight.
void fly(engine::RigidBody& body, engine::Transform& transform, float gravity, float step);

// A whole amount between the two bounds, drawn with the first bound as the top: with 30 and 28
// it is 29 or 30.
int32_t draw_amount(engine::Runtime& runtime, int32_t first, int32_t second);

// "+29XP" with the damage-number display at its point, and the pooled impact sound.
void show_experience(engine::Runtime& runtime, const std::string& style, const engine::Vec3& point,
                     int32_t amount, const std::string& sound_pool_tag);

}  // namespace projectiles
