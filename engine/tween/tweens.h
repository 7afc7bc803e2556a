#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/maths.h"
#include "engine/tween/tween.h"

namespace engine {

class Runtime;

// Tweens over any value reached through a getter and a setter. The getter is read once, when
// the tween starts; the setter is called on every update. Link the tween to whatever owns the
// value with set_target, so it stops when that goes away.
Tween tween_float(Runtime& runtime, std::function<float()> get, std::function<void(float)> set, float to,
                  float duration);
// Rounds half to even and calls the setter only when the whole number changes, so the setter is
// the per-step callback; the last call is always the exact target.
Tween tween_int(Runtime& runtime, std::function<int32_t()> get, std::function<void(int32_t)> set, int32_t to,
                float duration);
Tween tween_vec2(Runtime& runtime, std::function<Vec2()> get, std::function<void(Vec2)> set, const Vec2& to,
                 float duration);
Tween tween_vec3(Runtime& runtime, std::function<Vec3()> get, std::function<void(Vec3)> set, const Vec3& to,
                 float duration);
Tween tween_color(Runtime& runtime, std::function<Color()> get, std::function<void(Color)> set,
                  const Color& to, float duration);
// Only the alpha channel moves; red, green and blue are read afresh on every update, so a colour
// tween on the same value can run alongside.
Tween tween_alpha(Runtime& runtime, std::function<Color()> get, std::function<void(Color)> set, float to,
                  float duration);

// Punches swing out to `punch` and back, `vibrato` swings a second (at least one), each swing
// back reaching `elasticity` (0..1) of the way past the start; they end exactly where they began.
Tween punch_vec3(Runtime& runtime, std::function<Vec3()> get, std::function<void(Vec3)> set,
                 const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
// Shakes jitter around the start, `vibrato` swings a second, each turning up to `randomness`
// degrees away from straight back, scaled per axis by strength (an axis of 0 stays still), and
// end exactly where they began. The directions come from the Runtime's random source.
Tween shake_vec3(Runtime& runtime, std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
                 const Vec3& strength, int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                 bool fade_out = true, ShakeMode mode = ShakeMode::Full);

TweenSequence tween_sequence(Runtime& runtime);

}  // namespace engine
