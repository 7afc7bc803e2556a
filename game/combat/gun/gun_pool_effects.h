#pragma once

#include <string>

#include "engine/core/maths.h"

namespace engine {
class Object;
}

// The pool work of the gun's shots and bullets: impact effects and sounds taken from the
// scene's pool and given back on their own, and bullets given back at once. Timed returns run on
// the pooler, which lives as long as the copies it hands out.
namespace gun_pool {

// How long an impact effect stays out before it goes back.
inline constexpr float kEffectLifetime = 3.0f;

// A copy of the tag at the pose, or nothing when the pool has none to give.
engine::Object* take(const std::string& tag, const engine::Vec3& position, const engine::Quat& rotation);
// Gives the copy back `seconds` of game time from now, unless it has gone back (and perhaps out
// again to someone else) by then.
void return_later(engine::Object& copy, float seconds);
// Gives the copy back now, together with the pooled objects that cling to it.
void return_now(engine::Object& copy);
// Takes an effect of the tag at the pose and lets it go back after kEffectLifetime.
engine::Object* effect(const std::string& tag, const engine::Vec3& position, const engine::Quat& rotation);
// Plays one pooled sound of the tag; the copy goes back once its clip has played.
engine::Object* sound(const std::string& tag);

}  // namespace gun_pool
