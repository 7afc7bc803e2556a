/*
 * Computes the height from game time instead of adding steps, and leaves x and z alone.
 */
#include "game/core/util/ping_pong_float.h"

#include "engine/core/runtime.h"
#include "engine/core/transform.h"

void PingPongFloat::start() { startPos = transform().position(); }

void PingPongFloat::update() {
    const float t = static_cast<float>(runtime().time()) * frequency;
    engine::Vec3 position = transform().position();
    // With amplitude 0.5, t = 0 lies 0.5 below the start height, t = 0.5 on it and t = 1 0.5
    // above.
    position.y = startPos.y + engine::maths::ping_pong(t, 2.0f * amplitude) - amplitude;
    transform().set_position(position);
}
