/*
 * Turns one 64-bit seed into a repeatable stream of integers, floats, vectors and rotations.
 * Seeding fills four state words and next_u64 advances them; the other draws are built on it, so
 * the order of calls decides what each one gets. The integer range and the circle and sphere draws
 * may need several tries, so the number of steps they use varies.
 */
#include "engine/core/random.h"

#include <cmath>

namespace engine {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Random::Random(uint64_t seed) { this->seed(seed); }

void Random::seed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    // The mixing is one-to-one and x differs in each pass, so the four words differ and can't all
    // be zero, a state the generator would never leave.
    for (auto& s : state_) s = splitmix(x);
}

uint64_t Random::next_u64() {
    // xoshiro256**
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

uint32_t Random::next_u32() { return static_cast<uint32_t>(next_u64() >> 32); }

float Random::value() {
    // 24 bits spread over [0, 1] inclusive: 0 and 1 are both reachable.
    return static_cast<float>(next_u32() >> 8) / 16777215.0f;
}

float Random::range(float min, float max) {
    const float t = value();
    return min + (max - min) * t;
}

int32_t Random::range(int32_t min, int32_t max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Rejection keeps the draw unbiased for spans that do not divide 2^64.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t draw;
    // For a span of 10 the limit is 18446744073709551610, so the top six draws are thrown away and
    // each remainder is equally likely.
    do draw = next_u64();
    while (draw >= limit);
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

Vec2 Random::inside_unit_circle() {
    for (;;) {
        // Braces evaluate left to right, which fixes which draw becomes x.
        const Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::inside_unit_sphere() {
    for (;;) {
        const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::on_unit_sphere() {
    for (;;) {
        const Vec3 p = inside_unit_sphere();
        const float len = glm::length(p);
        if (len > 1e-4f) return p / len;
    }
}

Quat Random::rotation() {
    // Uniform over rotations (Shoemake).
    const float u1 = value();
    const float u2 = value() * 2.0f * maths::kPi;
    const float u3 = value() * 2.0f * maths::kPi;
    // The squares of a and b sum to 1, so the quaternion already has unit length up to rounding.
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return glm::normalize(Quat{a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)});
}

}  // namespace engine
