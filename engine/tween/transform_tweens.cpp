/*
 * Builds tweens that drive one property of a Transform and links each to the Transform's object.
 * The public functions pick a property and pass it to a helper for vectors, quaternions, euler
 * angles or punch and shake shapes; all of these end in transform_tween, which creates the record
 * in the TweenSystem of the object's own runtime. The helper then writes the target or shape into
 * that record and returns the handle. No start value is set here. kill_tweens and is_tweening go
 * the other way, from an object to its tweens.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_record.h"
#include "engine/tween/tween_system.h"

namespace engine {

using detail::TransformAccess;
using detail::TransformProperty;
using detail::TweenKind;
using detail::ValueKind;

namespace {

// Creates the record and returns it so the caller can fill in what is specific to its kind: end,
// quat_end or shape. The handle goes out through the out parameter, since both are needed.
detail::TweenRecord& transform_tween(Transform& transform, TweenKind kind, ValueKind value,
                                     TransformProperty property, float duration, Tween& out) {
    Object& object = transform.object();
    auto& r = TweenSystem::of(object.runtime())
                  .create(kind, value, TransformAccess{&transform, property}, duration, out);
    // Must follow create: set_target looks the record up through the handle, and on a handle still
    // empty it would do nothing, leaving the tween unlinked.
    out.set_target(object);
    return r;
}

// Serves position, local position and scale. The record's end has four components, so the vector
// is padded with a zero; ValueKind::Vec3 tells how to read it.
Tween vector_tween(Transform& transform, TransformProperty property, const Vec3& to, float duration) {
    Tween t;
    transform_tween(transform, TweenKind::Value, ValueKind::Vec3, property, duration, t).end = Vec4(to, 0.0f);
    return t;
}

// Quaternion targets have their own field, quat_end; ValueKind::Quat has to go with it, just as
// Vec3 and Euler go with end.
Tween quat_tween(Transform& transform, TransformProperty property, const Quat& to, float duration) {
    Tween t;
    transform_tween(transform, TweenKind::Value, ValueKind::Quat, property, duration, t).quat_end = to;
    return t;
}

// Shortest turns the angles into an orientation, which drops the direction and number of turns;
// Euler keeps them as plain numbers. From 0, a target of 270 degrees about one axis goes 90
// degrees backwards with Shortest but sweeps all 270 with Euler, and 360 moves only with Euler.
Tween euler_tween(Transform& transform, TransformProperty property, const Vec3& euler, float duration,
                  RotationPath path) {
    if (path == RotationPath::Shortest) return quat_tween(transform, property, maths::euler(euler), duration);
    Tween t;
    transform_tween(transform, TweenKind::Value, ValueKind::Euler, property, duration, t).end =
        Vec4(euler, 0.0f);
    return t;
}

// Rotation is animated as a quaternion even though the strength is a vector of angles. The test
// knows only LocalRotation, so pass local properties: world Rotation would be taken for a Vec3.
Tween shape_tween(Transform& transform, TweenKind kind, TransformProperty property, float duration,
                  const detail::PunchShape& shape) {
    Tween t;
    const ValueKind value = property == TransformProperty::LocalRotation ? ValueKind::Quat : ValueKind::Vec3;
    transform_tween(transform, kind, value, property, duration, t).shape = shape;
    return t;
}

// Sets the three fields a punch uses and leaves the others at PunchShape's defaults.
detail::PunchShape punch_shape(const Vec3& punch, int vibrato, float elasticity) {
    detail::PunchShape s;
    s.strength = punch;
    s.vibrato = static_cast<float>(vibrato);
    s.elasticity = elasticity;
    return s;
}

// The values are matched to PunchShape's fields by position, so reordering that struct changes
// their meaning; snapping and fade_out are both bool and would swap without an error. The fixed
// 1.0 fills the one field for which shakes take no argument.
detail::PunchShape shake_shape(const Vec3& strength, int vibrato, float randomness, bool snapping,
                               bool fade_out, ShakeMode mode) {
    return detail::PunchShape{strength, static_cast<float>(vibrato), 1.0f, randomness, snapping, fade_out,
                              mode};
}

}  // namespace

Tween tween_position(Transform& transform, const Vec3& to, float duration) {
    return vector_tween(transform, TransformProperty::Position, to, duration);
}

Tween tween_local_position(Transform& transform, const Vec3& to, float duration) {
    return vector_tween(transform, TransformProperty::LocalPosition, to, duration);
}

Tween tween_scale(Transform& transform, const Vec3& to, float duration) {
    return vector_tween(transform, TransformProperty::LocalScale, to, duration);
}

Tween tween_scale(Transform& transform, float to, float duration) {
    return vector_tween(transform, TransformProperty::LocalScale, Vec3{to}, duration);
}

Tween tween_rotation(Transform& transform, const Quat& to, float duration) {
    return quat_tween(transform, TransformProperty::Rotation, to, duration);
}

// With the default path this makes the same kind of tween as the Quat overload; ask for
// RotationPath::Euler to get whole turns.
Tween tween_rotation(Transform& transform, const Vec3& euler_degrees, float duration, RotationPath path) {
    return euler_tween(transform, TransformProperty::Rotation, euler_degrees, duration, path);
}

Tween tween_local_rotation(Transform& transform, const Quat& to, float duration) {
    return quat_tween(transform, TransformProperty::LocalRotation, to, duration);
}

Tween tween_local_rotation(Transform& transform, const Vec3& euler_degrees, float duration,
                           RotationPath path) {
    return euler_tween(transform, TransformProperty::LocalRotation, euler_degrees, duration, path);
}

Tween punch_position(Transform& transform, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return shape_tween(transform, TweenKind::Punch, TransformProperty::LocalPosition, duration,
                       punch_shape(punch, vibrato, elasticity));
}

Tween punch_scale(Transform& transform, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return shape_tween(transform, TweenKind::Punch, TransformProperty::LocalScale, duration,
                       punch_shape(punch, vibrato, elasticity));
}

Tween punch_rotation(Transform& transform, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return shape_tween(transform, TweenKind::Punch, TransformProperty::LocalRotation, duration,
                       punch_shape(punch, vibrato, elasticity));
}

Tween shake_position(Transform& transform, float duration, const Vec3& strength, int vibrato,
                     float randomness, bool snapping, bool fade_out, ShakeMode mode) {
    return shape_tween(transform, TweenKind::Shake, TransformProperty::LocalPosition, duration,
                       shake_shape(strength, vibrato, randomness, snapping, fade_out, mode));
}

// Only this overload has a default strength, so shake_position(transform, 0.5f) lands here.
// Wrapping the number in a Vec3 selects the other overload; passing the float on would call this
// one again.
Tween shake_position(Transform& transform, float duration, float strength, int vibrato, float randomness,
                     bool snapping, bool fade_out, ShakeMode mode) {
    return shake_position(transform, duration, Vec3{strength}, vibrato, randomness, snapping, fade_out, mode);
}

// Scale and rotation shakes offer no snapping and pass false for it.
Tween shake_scale(Transform& transform, float duration, const Vec3& strength, int vibrato, float randomness,
                  bool fade_out, ShakeMode mode) {
    return shape_tween(transform, TweenKind::Shake, TransformProperty::LocalScale, duration,
                       shake_shape(strength, vibrato, randomness, false, fade_out, mode));
}

Tween shake_scale(Transform& transform, float duration, float strength, int vibrato, float randomness,
                  bool fade_out, ShakeMode mode) {
    return shake_scale(transform, duration, Vec3{strength}, vibrato, randomness, fade_out, mode);
}

Tween shake_rotation(Transform& transform, float duration, const Vec3& strength, int vibrato,
                     float randomness, bool fade_out, ShakeMode mode) {
    return shape_tween(transform, TweenKind::Shake, TransformProperty::LocalRotation, duration,
                       shake_shape(strength, vibrato, randomness, false, fade_out, mode));
}

// The default strength here is 90, as it is an angle, against 1 for position and scale.
Tween shake_rotation(Transform& transform, float duration, float strength, int vibrato, float randomness,
                     bool fade_out, ShakeMode mode) {
    return shake_rotation(transform, duration, Vec3{strength}, vibrato, randomness, fade_out, mode);
}

// Without a TweenSystem in the object's runtime there is nothing to kill, so the answer is 0;
// is_tweening answers false in the same way.
int kill_tweens(Object& target, bool complete) {
    auto* system = target.runtime().find_system<TweenSystem>();
    return system ? system->kill_target(target, complete) : 0;
}

bool is_tweening(Object& target) {
    auto* system = target.runtime().find_system<TweenSystem>();
    return system && system->is_tweening(target);
}

}  // namespace engine
