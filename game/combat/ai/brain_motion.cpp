/*
 * Applies one frame's share of easing or turning to an animator float or a body's rotation,
 * keeping no state between calls.
 */
#include "game/combat/ai/brain_motion.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_agent.h"

namespace combat_ai {

namespace {

constexpr float kSteeringTurnRate = 180.0f;

}  // namespace

float ease_float(engine::Animator& animator, std::string_view parameter, float target, float rate, float dt) {
    const float current = animator.get_float(parameter);
    // From 0 toward 1 at rate 5, a dt of 0.1 gives 0.5; a dt of 0.25 clamps the factor from 1.25
    // to 1.
    const float next = current + (target - current) * engine::maths::clamp01(rate * dt);
    animator.set_float(parameter, next);
    return next;
}

void turn_towards(engine::Transform& transform, const engine::Vec3& direction, float max_degrees) {
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z)) return;
    // The length is squared, so directions up to 0.00001 long count as zero.
    if (engine::maths::sqr_magnitude(direction) <= 1e-10f) return;
    if (!std::isfinite(max_degrees)) return;
    const engine::Quat goal = engine::maths::look_rotation(direction);
    transform.set_rotation(engine::maths::rotate_towards(transform.rotation(), goal, max_degrees));
}

engine::Vec3 flattened(const engine::Vec3& direction) { return {direction.x, 0.0f, direction.z}; }

void follow_path(engine::NavAgent& agent, engine::Transform& body, float dt) {
    // A frame of 0.02 seconds turns the body by at most 3.6 degrees.
    turn_towards(body, agent.steering_target() - body.position(), kSteeringTurnRate * dt);
    if (engine::maths::distance(body.position(), agent.destination()) < agent.radius()) agent.clear_path();
}

}  // namespace combat_ai
