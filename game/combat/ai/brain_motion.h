#pragma once

#include <string_view>

#include "engine/core/maths.h"

namespace engine {
class Animator;
class NavAgent;
class Transform;
}  // namespace engine

// Easing and turning shared by the AI brains and the patrol: each brain keeps its own
// decisions, these only do the arithmetic the same way everywhere.
namespace combat_ai {

// The locomotion float every brain drives.
inline constexpr std::string_view kSpeedParameter = "SPEED";

// value += (target - value) * clamp01(rate * dt) on a float of the animator; returns the new
// value. A large frame lands exactly on the target.
float ease_float(engine::Animator& animator, std::string_view parameter, float target, float rate, float dt);

// Turns toward a direction by at most max_degrees. A zero or non-finite direction leaves the
// rotation as it is, so no made-up facing is ever written.
void turn_towards(engine::Transform& transform, const engine::Vec3& direction, float max_degrees);

// The same direction without its height, for turning about the vertical axis only.
engine::Vec3 flattened(const engine::Vec3& direction);

// Walking a path: the body turns toward the agent's next corner at a fixed rate, whatever the
// brain's own turn speed, and the path is dropped once the body is within the agent's radius of
// its destination.
void follow_path(engine::NavAgent& agent, engine::Transform& body, float dt);

}  // namespace combat_ai
