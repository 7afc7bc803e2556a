/*
 * Builds tweens over values reached through a getter and a setter. Each factory asks the runtime's
 * TweenSystem for a record holding the accessors, the kinds and the duration, and receives a Tween
 * handle along with it. The goal or the shape is then written straight into the record, before the
 * handle reaches the caller. Plain value tweens share one helper for the creation step, while
 * punches and shakes create their record directly and fill in its shape instead of an end value.
 */
#include "engine/tween/tweens.h"

#include <utility>

#include "engine/core/runtime.h"
#include "engine/tween/tween_record.h"
#include "engine/tween/tween_system.h"

namespace engine {

using detail::Access;
using detail::TweenKind;
using detail::ValueKind;

namespace {

// Hands the record back through `record` because the end value is still missing: the helper never
// sets it, and the place for it depends on the kind. Every caller has to store it before returning
// the handle.
template <class T>
Tween value_tween(Runtime& runtime, ValueKind kind, std::function<T()> get, std::function<void(T)> set,
                  float duration, detail::TweenRecord*& record) {
    Tween tween;
    record = &TweenSystem::of(runtime).create(TweenKind::Value, kind,
                                              Access<T>{std::move(get), std::move(set)}, duration, tween);
    return tween;
}

}  // namespace

Tween tween_float(Runtime& runtime, std::function<float()> get, std::function<void(float)> set, float to,
                  float duration) {
    // Has no value until value_tween assigns it through its reference parameter, so it must not be
    // read before that call.
    detail::TweenRecord* r;
    Tween t = value_tween(runtime, ValueKind::Float, std::move(get), std::move(set), duration, r);
    r->end.x = to;
    return t;
}

Tween tween_int(Runtime& runtime, std::function<int32_t()> get, std::function<void(int32_t)> set, int32_t to,
                float duration) {
    detail::TweenRecord* r;
    Tween t = value_tween(runtime, ValueKind::Int, std::move(get), std::move(set), duration, r);
    // Whole numbers have their own field because a float is exact only up to 2^24: a target of
    // 16777217 would come back as 16777216.
    r->int_end = to;
    return t;
}

Tween tween_vec2(Runtime& runtime, std::function<Vec2()> get, std::function<void(Vec2)> set, const Vec2& to,
                 float duration) {
    detail::TweenRecord* r;
    Tween t = value_tween(runtime, ValueKind::Vec2, std::move(get), std::move(set), duration, r);
    // Fills the unused lanes with zero, so a target of (3, 4) is stored as (3, 4, 0, 0).
    r->end = Vec4(to, 0.0f, 0.0f);
    return t;
}

Tween tween_vec3(Runtime& runtime, std::function<Vec3()> get, std::function<void(Vec3)> set, const Vec3& to,
                 float duration) {
    detail::TweenRecord* r;
    Tween t = value_tween(runtime, ValueKind::Vec3, std::move(get), std::move(set), duration, r);
    r->end = Vec4(to, 0.0f);
    return t;
}

Tween tween_color(Runtime& runtime, std::function<Color()> get, std::function<void(Color)> set,
                  const Color& to, float duration) {
    detail::TweenRecord* r;
    Tween t = value_tween(runtime, ValueKind::Color, std::move(get), std::move(set), duration, r);
    // All four channels are the goal here, alpha included.
    r->end = to;
    return t;
}

Tween tween_alpha(Runtime& runtime, std::function<Color()> get, std::function<void(Color)> set, float to,
                  float duration) {
    detail::TweenRecord* r;
    Tween t = value_tween(runtime, ValueKind::Alpha, std::move(get), std::move(set), duration, r);
    // The goal is a single number, so it goes in x as for a float, although the accessors carry a
    // whole Color.
    r->end.x = to;
    return t;
}

Tween punch_vec3(Runtime& runtime, std::function<Vec3()> get, std::function<void(Vec3)> set,
                 const Vec3& punch, float duration, int vibrato, float elasticity) {
    Tween t;
    auto& r = TweenSystem::of(runtime).create(TweenKind::Punch, ValueKind::Vec3,
                                              Access<Vec3>{std::move(get), std::move(set)}, duration, t);
    // Strength is an offset from the starting value, not a destination, so no end is stored.
    r.shape.strength = punch;
    r.shape.vibrato = static_cast<float>(vibrato);
    r.shape.elasticity = elasticity;
    return t;
}

Tween shake_vec3(Runtime& runtime, std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
                 const Vec3& strength, int vibrato, float randomness, bool snapping, bool fade_out,
                 ShakeMode mode) {
    Tween t;
    auto& r = TweenSystem::of(runtime).create(TweenKind::Shake, ValueKind::Vec3,
                                              Access<Vec3>{std::move(get), std::move(set)}, duration, t);
    // Replaces the whole shape, where punch_vec3 sets three fields and leaves the rest as created.
    // The values are matched by position, so this list must follow the order in which PunchShape
    // takes them.
    r.shape =
        detail::PunchShape{strength, static_cast<float>(vibrato), 1.0f, randomness, snapping, fade_out, mode};
    return t;
}

TweenSequence tween_sequence(Runtime& runtime) { return TweenSystem::of(runtime).create_sequence(); }

}  // namespace engine
