/*
 * Connects one tween record to the value it drives. capture_start reads the target's current value
 * through the accessor and settles the two ends, or for punches and shakes lays out a row of
 * waypoints. write_progress then turns an eased progress into a value and writes it back through
 * the same accessor. It relies on capture_start having run first, since relative and from ends,
 * and all waypoints, are not ready before that. The getters and setters run unguarded here, so
 * whatever they throw reaches the caller.
 */
#include "engine/tween/tween_record.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/random.h"
#include "engine/core/transform.h"

namespace engine::detail {

namespace {

// An accessor holding another type yields a default value instead of throwing, so a mismatched
// record reads zeros, and write on it does nothing.
template <class T>
T read(const TweenRecord& r) {
    if (const auto* a = std::get_if<Access<T>>(&r.accessor)) return a->get();
    return T{};
}

template <class T>
void write(TweenRecord& r, const T& value) {
    if (auto* a = std::get_if<Access<T>>(&r.accessor)) a->set(value);
}

Vec3 read_vec3(const TweenRecord& r) {
    if (const auto* t = std::get_if<TransformAccess>(&r.accessor)) {
        switch (t->property) {
            case TransformProperty::Position:
                return t->transform->position();
            case TransformProperty::LocalPosition:
                return t->transform->local_position();
            case TransformProperty::LocalScale:
                return t->transform->local_scale();
            default:
                return Vec3{0.0f};
        }
    }
    return read<Vec3>(r);
}

void write_vec3(TweenRecord& r, const Vec3& v) {
    if (auto* t = std::get_if<TransformAccess>(&r.accessor)) {
        switch (t->property) {
            case TransformProperty::Position:
                t->transform->set_position(v);
                break;
            case TransformProperty::LocalPosition:
                t->transform->set_local_position(v);
                break;
            case TransformProperty::LocalScale:
                t->transform->set_local_scale(v);
                break;
            default:
                break;
        }
        return;
    }
    write(r, v);
}

Quat read_quat(const TweenRecord& r) {
    if (const auto* t = std::get_if<TransformAccess>(&r.accessor)) {
        if (t->property == TransformProperty::Rotation) return t->transform->rotation();
        if (t->property == TransformProperty::LocalRotation) return t->transform->local_rotation();
    }
    return maths::kIdentity;
}

void write_quat(TweenRecord& r, const Quat& q) {
    if (auto* t = std::get_if<TransformAccess>(&r.accessor)) {
        if (t->property == TransformProperty::Rotation) t->transform->set_rotation(q);
        if (t->property == TransformProperty::LocalRotation) t->transform->set_local_rotation(q);
    }
}

// The lerp form that lands exactly on either end.
template <class T>
T blend(const T& a, const T& b, float e) {
    return a * (1.0f - e) + b * e;
}

// The order matters: a relative end is resolved against the current value before from swaps the
// two. With current 2 and a relative end of 3, the ends become 2 and 5; with from set as well, the
// tween plays from 5 back to 2.
template <class T>
void settle_ends(TweenRecord& r, T current, T& start, T& end) {
    if (r.relative) end = current + end;
    start = current;
    if (r.from) std::swap(start, end);
}

// The axes a shake may move along: those with strength.
Vec3 axis_mask(const Vec3& strength) {
    return Vec3{strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f,
                strength.z != 0.0f ? 1.0f : 0.0f};
}

// The masked draw can vanish, for instance when the random direction lies across the shaken axes.
// The first axis with strength then stands in. An empty mask falls through to forward, which does
// no harm because the strength multiplied in later is zero.
Vec3 masked_direction(Random& random, const Vec3& mask) {
    const Vec3 d = maths::normalize_safe(random.on_unit_sphere() * mask);
    if (d != Vec3{0.0f}) return d;
    if (mask.x != 0.0f) return maths::kRight;
    if (mask.y != 0.0f) return maths::kUp;
    return maths::kForward;
}

// Turns v by up to `degrees` about an axis that keeps it among the shaken axes.
Vec3 deviate(Random& random, const Vec3& v, float degrees, const Vec3& mask) {
    // An axis perpendicular to v makes the turn use the full angle. When a single axis is shaken,
    // both vectors lie along it, the cross product is zero and v comes back unchanged, so such a
    // shake just flips sides.
    const Vec3 axis = maths::normalize_safe(glm::cross(v, masked_direction(random, mask)));
    if (axis == Vec3{0.0f} || degrees == 0.0f) return v;
    const Vec3 turned = maths::normalize_safe(maths::rotate(maths::angle_axis(degrees, axis), v) * mask);
    return turned == Vec3{0.0f} ? v : turned;
}

// Vibrato counts swings per second: 10 over half a second gives 5. The product is clamped as a
// double, before the cast, so a huge value cannot overflow the int, and there is at least one
// swing to divide by.
int swing_count(const TweenRecord& r) {
    const double n = std::round(static_cast<double>(r.shape.vibrato) * r.duration);
    return static_cast<int>(std::clamp(n, 1.0, 10000.0));
}

// Odd swings go along the strength and even ones against it, scaled by elasticity, while the
// amplitude falls linearly. Five swings at elasticity 0.5 give factors 1, -0.4, 0.6, -0.2 and 0.2.
// The zero waypoints around them make the punch leave from, and return to, the captured value.
void lay_out_punch(TweenRecord& r) {
    const int n = swing_count(r);
    const float elasticity = maths::clamp01(r.shape.elasticity);
    r.waypoints.clear();
    r.waypoints.push_back(Vec3{0.0f});
    for (int i = 1; i <= n; ++i) {
        const float amplitude = static_cast<float>(n - i + 1) / static_cast<float>(n);
        const float side = (i % 2 == 1) ? 1.0f : -elasticity;
        r.waypoints.push_back(r.shape.strength * (amplitude * side));
    }
    r.waypoints.push_back(Vec3{0.0f});
}

void lay_out_shake(TweenRecord& r, Random& random) {
    const int n = swing_count(r);
    const bool harmonic = r.shape.mode == ShakeMode::Harmonic;
    const float randomness = std::clamp(r.shape.randomness, 0.0f, 180.0f) * (harmonic ? 0.25f : 1.0f);
    const Vec3 mask = axis_mask(r.shape.strength);
    r.waypoints.clear();
    r.waypoints.push_back(Vec3{0.0f});
    Vec3 direction = masked_direction(random, mask);
    for (int i = 0; i < n; ++i) {
        // Each swing after the first reverses the previous direction and then strays from it by a
        // random angle, so the motion keeps crossing the centre.
        if (i > 0) direction = deviate(random, -direction, random.range(-randomness, randomness), mask);
        const float progress = static_cast<float>(i) / static_cast<float>(n);
        float amplitude = 1.0f;
        // Progress stays below 1, so the last swing still has some strength. Four swings fade as
        // 1, 0.75, 0.5, 0.25, or in harmonic mode along a quarter cosine: about 1, 0.92, 0.71,
        // 0.38.
        if (r.shape.fade_out) amplitude = harmonic ? std::cos(progress * maths::kPi * 0.5f) : 1.0f - progress;
        Vec3 offset = r.shape.strength * direction * amplitude;
        if (r.shape.snapping) offset = glm::round(offset);
        r.waypoints.push_back(offset);
    }
    r.waypoints.push_back(Vec3{0.0f});
}

// Every segment takes an equal share of the progress. With 6 waypoints, e = 0.5 gives f = 2.5,
// halfway between waypoints 2 and 3. At e = 1, f is 5 but i is held at 4, so the blend ends on the
// last waypoint without reading past it.
Vec3 waypoint_offset(const TweenRecord& r, float e) {
    if (r.waypoints.size() < 2) return Vec3{0.0f};
    const float f = maths::clamp01(e) * static_cast<float>(r.waypoints.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(f), r.waypoints.size() - 2);
    return blend(r.waypoints[i], r.waypoints[i + 1], f - static_cast<float>(i));
}

}  // namespace

double TweenRecord::full_duration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return duration * static_cast<double>(std::max(1, loops));
}

// Meant to run once per tween: a relative end is overwritten with its absolute value, so a second
// call would add the current value again.
void capture_start(TweenRecord& r, Random& random) {
    if (r.kind == TweenKind::Punch || r.kind == TweenKind::Shake) {
        if (r.value_kind == ValueKind::Quat)
            r.quat_start = read_quat(r);
        else
            r.start = Vec4(read_vec3(r), 0.0f);
        if (r.kind == TweenKind::Punch)
            lay_out_punch(r);
        else
            lay_out_shake(r, random);
        return;
    }
    switch (r.value_kind) {
        case ValueKind::Float:
            settle_ends(r, read<float>(r), r.start.x, r.end.x);
            break;
        case ValueKind::Alpha:
            settle_ends(r, read<Color>(r).a, r.start.x, r.end.x);
            break;
        case ValueKind::Int: {
            const int32_t current = read<int32_t>(r);
            if (r.relative) r.int_end = maths::saturating_add(current, r.int_end);
            r.int_start = current;
            if (r.from) std::swap(r.int_start, r.int_end);
            // The target already holds the current value, so only a change is a step.
            r.int_last = current;
            r.int_written = true;
            break;
        }
        case ValueKind::Vec2: {
            // settle_ends needs references to whole vectors, so the ends are copied out of the
            // Vec4 and packed back with zeros in the unused components.
            Vec2 s, e{r.end};
            settle_ends(r, read<Vec2>(r), s, e);
            r.start = Vec4(s, 0.0f, 0.0f);
            r.end = Vec4(e, 0.0f, 0.0f);
            break;
        }
        case ValueKind::Vec3: {
            Vec3 s, e{r.end};
            settle_ends(r, read_vec3(r), s, e);
            r.start = Vec4(s, 0.0f);
            r.end = Vec4(e, 0.0f);
            break;
        }
        case ValueKind::Color:
            settle_ends(r, read<Color>(r), r.start, r.end);
            break;
        case ValueKind::Euler: {
            Vec3 s, e{r.end};
            // The ends stay plain angles and are blended per component, so a relative end of 720
            // degrees makes two full turns, which a slerp between quaternions could not express.
            settle_ends(r, maths::to_euler(read_quat(r)), s, e);
            r.start = Vec4(s, 0.0f);
            r.end = Vec4(e, 0.0f);
            break;
        }
        case ValueKind::Quat: {
            const Quat current = read_quat(r);
            // Multiplying on the right applies the relative turn about the target's own axes; the
            // other order would turn it about the axes of the parent space.
            if (r.relative) r.quat_end = current * r.quat_end;
            r.quat_start = current;
            if (r.from) std::swap(r.quat_start, r.quat_end);
            break;
        }
    }
}

void write_progress(TweenRecord& r, float e, int64_t round) {
    if (r.kind == TweenKind::Punch || r.kind == TweenKind::Shake) {
        // The offset is added to the captured start, not to the present value, so swings do not
        // pile up from one update to the next. The round plays no part: each loop repeats the same
        // waypoints.
        const Vec3 offset = waypoint_offset(r, e);
        if (r.value_kind == ValueKind::Quat)
            write_quat(r, r.quat_start * maths::euler(offset));
        else
            write_vec3(r, Vec3{r.start} + offset);
        return;
    }
    // Incremental rounds shift both ends by the change of one round.
    const float shift = static_cast<float>(round);
    switch (r.value_kind) {
        case ValueKind::Float: {
            // Going from 0 to 10, round 2 has a step of 20 and so plays from 20 to 30, picking up
            // where round 1 ended.
            const float step = (r.end.x - r.start.x) * shift;
            write(r, blend(r.start.x + step, r.end.x + step, e));
            break;
        }
        case ValueKind::Alpha: {
            const float step = (r.end.x - r.start.x) * shift;
            // The colour is read again at each write, so changes made elsewhere to the other
            // channels survive.
            Color c = read<Color>(r);
            c.a = blend(r.start.x + step, r.end.x + step, e);
            write(r, c);
            break;
        }
        case ValueKind::Int: {
            const double a = r.int_start, b = r.int_end;
            const double step = (b - a) * static_cast<double>(round);
            const double ed = e;
            const int32_t v = maths::round_to_int((a + step) * (1.0 - ed) + (b + step) * ed);
            // The setter runs only when the rounded value changes, so a slow count does not call
            // it every update. The sum above is in double, which holds every int32 exactly where a
            // float would not.
            if (!r.int_written || v != r.int_last) {
                r.int_last = v;
                r.int_written = true;
                write(r, v);
            }
            break;
        }
        case ValueKind::Vec2: {
            const Vec2 a{r.start}, b{r.end}, step = (b - a) * shift;
            write(r, blend(a + step, b + step, e));
            break;
        }
        case ValueKind::Vec3: {
            const Vec3 a{r.start}, b{r.end}, step = (b - a) * shift;
            write_vec3(r, blend(a + step, b + step, e));
            break;
        }
        case ValueKind::Color: {
            const Color step = (r.end - r.start) * shift;
            write(r, blend(r.start + step, r.end + step, e));
            break;
        }
        case ValueKind::Euler: {
            const Vec3 a{r.start}, b{r.end}, step = (b - a) * shift;
            write_quat(r, maths::euler(blend(a + step, b + step, e)));
            break;
        }
        case ValueKind::Quat: {
            // Both ends are written as stored, free of slerp rounding. The round is not used here,
            // so incremental loops repeat the same turn.
            if (e == 0.0f)
                write_quat(r, r.quat_start);
            else if (e == 1.0f)
                write_quat(r, r.quat_end);
            else
                write_quat(r, glm::slerp(r.quat_start, r.quat_end, e));
            break;
        }
    }
}

}  // namespace engine::detail
