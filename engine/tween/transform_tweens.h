#pragma once

#include "engine/core/maths.h"
#include "engine/tween/tween.h"

namespace engine {

class Object;
class Transform;

// Tweens of a transform, linked to its object: they stop silently when it is destroyed and
// kill_tweens(object) finds them. Punches and shakes work on local values and return exactly to
// where they started; their parameters read as in punch_vec3 and shake_vec3.
Tween tween_position(Transform& transform, const Vec3& to, float duration);
Tween tween_local_position(Transform& transform, const Vec3& to, float duration);
Tween tween_scale(Transform& transform, const Vec3& to, float duration);
Tween tween_scale(Transform& transform, float to, float duration);
Tween tween_rotation(Transform& transform, const Quat& to, float duration);
Tween tween_rotation(Transform& transform, const Vec3& euler_degrees, float duration,
                     RotationPath path = RotationPath::Shortest);
Tween tween_local_rotation(Transform& transform, const Quat& to, float duration);
Tween tween_local_rotation(Transform& transform, const Vec3& euler_degrees, float duration,
                           RotationPath path = RotationPath::Shortest);

Tween punch_position(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
Tween punch_scale(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                  float elasticity = 1.0f);
// punch in euler degrees.
Tween punch_rotation(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);

Tween shake_position(Transform& transform, float duration, const Vec3& strength, int vibrato = 10,
                     float randomness = 90.0f, bool snapping = false, bool fade_out = true,
                     ShakeMode mode = ShakeMode::Full);
Tween shake_position(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                     float randomness = 90.0f, bool snapping = false, bool fade_out = true,
                     ShakeMode mode = ShakeMode::Full);
Tween shake_scale(Transform& transform, float duration, const Vec3& strength, int vibrato = 10,
                  float randomness = 90.0f, bool fade_out = true, ShakeMode mode = ShakeMode::Full);
Tween shake_scale(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                  float randomness = 90.0f, bool fade_out = true, ShakeMode mode = ShakeMode::Full);
// strength in euler degrees.
Tween shake_rotation(Transform& transform, float duration, const Vec3& strength, int vibrato = 10,
                     float randomness = 90.0f, bool fade_out = true, ShakeMode mode = ShakeMode::Full);
Tween shake_rotation(Transform& transform, float duration, float strength = 90.0f, int vibrato = 10,
                     float randomness = 90.0f, bool fade_out = true, ShakeMode mode = ShakeMode::Full);

// Kills the tweens linked to the object (its transform tweens, and any tween given it as
// target); returns how many.
int kill_tweens(Object& target, bool complete = false);
bool is_tweening(Object& target);

}  // namespace engine
