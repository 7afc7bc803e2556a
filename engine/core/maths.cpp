/*
 * Numeric helpers for scalars, vectors, colours and quaternions, plus angle handling, time-based
 * smoothing and repeatable 2D noise. Angles go in and out in degrees, and radians appear only
 * around the trigonometric calls. Degenerate input such as a zero axis, a zero-length vector or
 * NaN in an integer conversion mostly yields a fixed fallback value, so callers get a result
 * instead of an error. The functions keep no state between calls apart from the noise table, which
 * is built on first use; smoothing keeps its velocity in a variable the caller owns and must pass
 * back at each step.
 */
#include "engine/core/maths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine::maths {

float clamp(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }
int32_t clamp(int32_t value, int32_t lo, int32_t hi) { return value < lo ? lo : (value > hi ? hi : value); }
float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float lerp_unclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal endpoints return 0, which avoids a division by zero. For example, a = 10, b = 20 and value
// = 15 give 0.5.
float inverse_lerp(float a, float b, float value) { return a != b ? clamp01((value - a) / (b - a)) : 0.0f; }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
Color lerp(const Color& a, const Color& b, float t) { return a + (b - a) * clamp01(t); }

// Returns the target itself once it is within max_delta, so repeated calls land on it exactly
// instead of oscillating. A negative max_delta moves away from the target.
float move_towards(float current, float target, float max_delta) {
    if (std::fabs(target - current) <= max_delta) return target;
    return current + (target > current ? max_delta : -max_delta);
}

Vec3 move_towards(const Vec3& current, const Vec3& target, float max_distance) {
    const Vec3 delta = target - current;
    const float sq = glm::dot(delta, delta);
    // The sign test matters because squaring would hide a negative max_distance, which has to push
    // away from the target as in the scalar version. The zero test keeps the division below from
    // producing NaN.
    if (sq == 0.0f || (max_distance >= 0.0f && sq <= max_distance * max_distance)) return target;
    return current + delta / std::sqrt(sq) * max_distance;
}

bool approximately(float a, float b) {
    // The comparison is strict, so without the tiny floor two zeros would not count as equal.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}

// With the default rounding mode, ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t round_to_int(float value) { return saturate_to_int(static_cast<double>(std::nearbyint(value))); }
int32_t round_to_int(double value) { return saturate_to_int(std::nearbyint(value)); }
int32_t floor_to_int(float value) { return saturate_to_int(static_cast<double>(std::floor(value))); }
int32_t ceil_to_int(float value) { return saturate_to_int(static_cast<double>(std::ceil(value))); }

int32_t saturate_to_int(double value) {
    // NaN and both limits are handled before the cast, because casting a double that does not fit
    // in int32_t is undefined behaviour.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t saturating_add(int32_t a, int32_t b) {
    // The 64-bit sum cannot overflow and fits a double exactly, so only the final clamp can change
    // it: 2147483647 + 1 gives 2147483647.
    return saturate_to_int(static_cast<double>(static_cast<int64_t>(a) + static_cast<int64_t>(b)));
}
int32_t saturating_sub(int32_t a, int32_t b) {
    return saturate_to_int(static_cast<double>(static_cast<int64_t>(a) - static_cast<int64_t>(b)));
}
int32_t saturating_mul(int32_t a, int32_t b) {
    // A large product may lose low bits as a double, but only far beyond the int32_t range, where
    // the result saturates anyway.
    return saturate_to_int(static_cast<double>(static_cast<int64_t>(a) * static_cast<int64_t>(b)));
}

// Using floor rather than truncation wraps negative values upwards: t = -30 with length 360 gives
// -30 + 360 = 330. The clamp absorbs rounding error at the ends.
float repeat(float t, float length) { return clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Folds a sawtooth of twice the length into a triangle wave. With t = 5 and length 3, repeat gives
// 5 and the result is 3 - |5 - 3| = 1.
float ping_pong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// The result lies above -180 and up to 180, so an exact half turn is positive. From 350 to 10 it
// is 20; from 10 to 350 the wrapped 340 becomes -20.
float delta_angle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float lerp_angle(float a, float b, float t) { return a + delta_angle(a, b) * clamp01(t); }

float move_towards_angle(float current, float target, float max_delta) {
    const float delta = delta_angle(current, target);
    if (-max_delta < delta && delta < max_delta) return target;
    // Aims at the equivalent of target nearest to current, which may lie outside 0..360: from 350
    // to 10 with a step of 5, it moves towards 370 and returns 355.
    return move_towards(current, current + delta, max_delta);
}

// Advances a damped spring by one step and updates velocity for the next. With current 0, target
// 10, velocity 0, smooth_time 1 and delta_time 0.5, x is 1 and decay about 0.368, so the output is
// about 2.63 and the velocity about 7.37.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float delta_time,
                  float max_speed) {
    // Written as a negated comparison so that a NaN step also returns current, with velocity left
    // untouched.
    if (!(delta_time > 0.0f)) return current;
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2.0f / smooth_time;
    const float x = omega * delta_time;
    // A polynomial approximation of exp(-x) that stays between 0 and 1 for positive x, so long
    // steps still settle.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float original_target = target;
    const float max_change = max_speed * smooth_time;
    // Limiting the distance to the goal is what limits the speed. With the default infinite
    // max_speed this changes nothing.
    change = clamp(change, -max_change, max_change);
    target = current - change;
    const float temp = (velocity + omega * change) * delta_time;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or passed the real target, from either side. Snapping there and
    // zeroing the velocity prevents overshoot.
    if ((original_target - current > 0.0f) == (output > original_target)) {
        output = original_target;
        velocity = (output - original_target) / delta_time;
    }
    return output;
}

float smooth_damp_angle(float current, float target, float& velocity, float smooth_time, float delta_time,
                        float max_speed) {
    // Shifts the target to its nearest equivalent so the motion takes the short way round; the
    // returned angle can therefore leave 0..360.
    target = current + delta_angle(current, target);
    return smooth_damp(current, target, velocity, smooth_time, delta_time, max_speed);
}

Vec3 smooth_damp(const Vec3& current, const Vec3& target, Vec3& velocity, float smooth_time, float delta_time,
                 float max_speed) {
    if (!(delta_time > 0.0f)) return current;
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2.0f / smooth_time;
    const float x = omega * delta_time;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    const Vec3 original_target = target;
    change = clamp_magnitude(change, max_speed * smooth_time);
    const Vec3 goal = current - change;
    const Vec3 temp = (velocity + omega * change) * delta_time;
    velocity = (velocity - omega * temp) * decay;
    Vec3 output = goal + (change + temp) * decay;
    // The vector form of the overshoot test: a positive dot product means the output lies beyond
    // the target along the direction of travel.
    if (glm::dot(original_target - current, output - original_target) > 0.0f) {
        output = original_target;
        velocity = (output - original_target) / delta_time;
    }
    return output;
}

namespace {

// A fixed permutation made once from a fixed-seed shuffle, so noise is the same every run.
const std::array<uint8_t, 512>& permutation() {
    static const std::array<uint8_t, 512> table = [] {
        std::array<uint8_t, 256> base{};
        for (int i = 0; i < 256; ++i) base[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
        // The xorshift steps below need a nonzero seed, since a zero state would stay zero.
        uint32_t state = 0x9E3779B9u;
        for (int i = 255; i > 0; --i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const auto j = static_cast<std::size_t>(state % static_cast<uint32_t>(i + 1));
            std::swap(base[static_cast<std::size_t>(i)], base[j]);
        }
        std::array<uint8_t, 512> out{};
        // The 256 values are stored twice so that nested lookups need no wrapping: the largest
        // index used is 255 + 255 + 1 = 511.
        for (std::size_t i = 0; i < 512; ++i) out[i] = base[i & 255];
        return out;
    }();
    return table;
}

// Its slope is zero at 0 and 1, which lets neighbouring noise cells join without visible creases.
// It maps 0.5 to 0.5.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of the offset with one of eight directions, four diagonal and four along the axes,
// chosen by the low three bits of the hash.
float gradient(uint8_t hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

// Hashes the four corners of the cell, then blends their gradients along x and then y. At
// whole-number coordinates the blend is 0, so the result is 0.5.
float perlin_noise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const auto& p = permutation();
    const double fx = std::floor(static_cast<double>(x));
    const double fy = std::floor(static_cast<double>(y));
    // The lattice repeats every 256 cells; wrap in floating point so huge inputs never overflow
    // an integer conversion.
    const auto wrap = [](double v) {
        double m = std::fmod(v, 256.0);
        // fmod keeps the sign of its input, so cell -1 has to be moved up to 255.
        if (m < 0.0) m += 256.0;
        return static_cast<std::size_t>(m) & 255;
    };
    const std::size_t xi = wrap(fx);
    const std::size_t yi = wrap(fy);
    const float xf = static_cast<float>(static_cast<double>(x) - fx);
    const float yf = static_cast<float>(static_cast<double>(y) - fy);
    const float u = fade(xf);
    const float v = fade(yf);
    const uint8_t aa = p[p[xi] + yi];
    const uint8_t ab = p[p[xi] + yi + 1];
    const uint8_t ba = p[p[xi + 1] + yi];
    const uint8_t bb = p[p[xi + 1] + yi + 1];
    const float x1 = lerp_unclamped(gradient(aa, xf, yf), gradient(ba, xf - 1.0f, yf), u);
    const float x2 = lerp_unclamped(gradient(ab, xf, yf - 1.0f), gradient(bb, xf - 1.0f, yf - 1.0f), u);
    return clamp01((lerp_unclamped(x1, x2, v) + 1.0f) * 0.5f);
}

Vec3 normalize_safe(const Vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3{0.0f};
}
Vec2 normalize_safe(const Vec2& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec2{0.0f};
}
float magnitude(const Vec3& v) { return glm::length(v); }
float sqr_magnitude(const Vec3& v) { return glm::dot(v, v); }
float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

float angle(const Vec3& from, const Vec3& to) {
    const float denom = std::sqrt(sqr_magnitude(from) * sqr_magnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1 in size, where acos would return NaN.
    const float d = clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * kRad2Deg;
}

// The sign follows the cross product's side of axis: from +Z to +X about +Y is +90, and the
// reverse is -90.
float signed_angle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    const float unsigned_angle = angle(from, to);
    const Vec3 c = glm::cross(from, to);
    return glm::dot(axis, c) < 0.0f ? -unsigned_angle : unsigned_angle;
}

// Expects a unit normal, as nothing here divides by its length.
Vec3 reflect(const Vec3& direction, const Vec3& normal) {
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}

Vec3 project_on_plane(const Vec3& v, const Vec3& plane_normal) {
    const float sq = sqr_magnitude(plane_normal);
    if (sq < kEpsilon) return v;
    // Dividing by the squared length lets the normal have any nonzero length; a zero normal
    // returns v unchanged above.
    return v - plane_normal * (glm::dot(v, plane_normal) / sq);
}

Vec3 clamp_magnitude(const Vec3& v, float max_length) {
    const float sq = sqr_magnitude(v);
    if (sq > max_length * max_length) return v / std::sqrt(sq) * max_length;
    return v;
}

Vec3 scale(const Vec3& a, const Vec3& b) { return a * b; }

Quat angle_axis(float degrees, const Vec3& axis) {
    const Vec3 n = normalize_safe(axis);
    if (n == Vec3{0.0f}) return kIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat euler(float x, float y, float z) {
    // The rightmost factor acts on a vector first, so this order must match the decomposition in
    // to_euler.
    return angle_axis(y, kUp) * angle_axis(x, kRight) * angle_axis(z, kForward);
}
Quat euler(const Vec3& degrees) { return euler(degrees.x, degrees.y, degrees.z); }

namespace {
float wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which would break the
    // half-open range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Vec3 to_euler(const Quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; rotation = Ry * Rx * Rz.
    const float m12 = m[2][1];
    float x, y, z;
    // m12 is minus the sine of x. Close to plus or minus 90 degrees, y and z turn about the same
    // line and cannot be told apart, so the other branch sets z to 0 and gives the whole turn to
    // y.
    if (std::fabs(m12) < 0.9999995f) {
        x = std::asin(clamp(-m12, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = m12 < 0.0f ? kPi / 2.0f : -kPi / 2.0f;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat look_rotation(const Vec3& forward, const Vec3& up) {
    const Vec3 f = normalize_safe(forward);
    if (f == Vec3{0.0f}) return kIdentity;
    Vec3 r = glm::cross(up, f);
    // When up is parallel to forward, or zero, there is no usable right axis, so this falls back
    // to the direct turn from +Z.
    if (sqr_magnitude(r) < 1e-12f) return from_to_rotation(kForward, f);
    r = glm::normalize(r);
    // Recomputed from the other two axes, so the caller's up need not be perpendicular to forward.
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quat from_to_rotation(const Vec3& from, const Vec3& to) {
    const Vec3 a = normalize_safe(from);
    const Vec3 b = normalize_safe(to);
    if (a == Vec3{0.0f} || b == Vec3{0.0f}) return kIdentity;
    const float d = clamp(glm::dot(a, b), -1.0f, 1.0f);
    if (d > 0.999999f) return kIdentity;
    // For opposite directions the cross product vanishes and a half turn about any perpendicular
    // axis works. The second choice covers a lying along the X axis.
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(kRight, a);
        if (sqr_magnitude(axis) < 1e-6f) axis = glm::cross(kUp, a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(a, b)));
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    Quat end = b;
    // q and -q are the same rotation; flipping the sign picks the shorter arc.
    if (glm::dot(a, b) < 0.0f) end = -b;
    return glm::normalize(glm::slerp(a, end, t));
}

// Blends the components linearly and renormalises, so equal steps of t do not give exactly equal
// angles as they do in slerp.
Quat nlerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    Quat end = b;
    if (glm::dot(a, b) < 0.0f) end = -b;
    return glm::normalize(Quat{a.w + (end.w - a.w) * t, a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t,
                               a.z + (end.z - a.z) * t});
}

float angle(const Quat& a, const Quat& b) {
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Nearly equal rotations, under about 0.16 degrees apart, report exactly 0, which
    // rotate_towards uses as its signal to finish on the target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees) {
    const float total = angle(from, to);
    if (total == 0.0f) return to;
    // With 90 degrees left and a limit of 30, t is 1/3. A negative limit is clamped to 0 by slerp,
    // so it holds still rather than turning away.
    return slerp(from, to, std::min(1.0f, max_degrees / total));
}

Quat inverse(const Quat& q) { return glm::inverse(q); }
Vec3 rotate(const Quat& q, const Vec3& v) { return q * v; }

}  // namespace engine::maths
