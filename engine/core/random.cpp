#include "engine/core/random.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"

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

RandomScript& RandomScript::floats(std::initializer_list<float> values) {
    for (float v : values) answers_.push_back({Kind::Float, static_cast<double>(v)});
    return *this;
}

RandomScript& RandomScript::ints(std::initializer_list<int32_t> values) {
    for (int32_t v : values) answers_.push_back({Kind::Int, static_cast<double>(v)});
    return *this;
}

bool RandomScript::take(Kind kind, double min, double max, double& value) {
    requests_.push_back({kind, min, max});
    if (next_ == answers_.size()) return false;
    const Answer& answer = answers_[next_];
    const char* asked = kind == Kind::Float ? "a float" : "an integer";
    if (answer.kind != kind)
        throw Error(fmt::format("Scripted draw {} is {} but {} draw was asked for.", next_ + 1,
                                answer.kind == Kind::Float ? "a float" : "an integer", asked));
    // Game code relies on the bounds (an index drawn below a count), so an answer outside them
    // would test a draw that cannot happen.
    const bool inside = kind == Kind::Float
                            ? !(answer.value < std::min(min, max) || answer.value > std::max(min, max))
                            : answer.value >= min && answer.value < max;
    if (!inside)
        throw Error(fmt::format("Scripted draw {} ({}) is outside the range asked for, {} to {}.", next_ + 1,
                                answer.value, min, max));
    value = answer.value;
    ++next_;
    return true;
}

Random::Random(uint64_t seed) { this->seed(seed); }

Random::Random(const Random& other) : seed_(other.seed_), state_(other.state_) {}

Random& Random::operator=(const Random& other) {
    seed_ = other.seed_;
    state_ = other.state_;
    return *this;
}

Random::~Random() = default;

RandomScript& Random::script() {
    if (!script_) script_ = std::make_unique<RandomScript>();
    return *script_;
}

void Random::stop_script() { script_.reset(); }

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

float Random::generated_value() {
    // 24 bits spread over [0, 1] inclusive: 0 and 1 are both reachable.
    return static_cast<float>(next_u32() >> 8) / 16777215.0f;
}

float Random::value() {
    double answer = 0.0;
    if (script_ && script_->take(RandomScript::Kind::Float, 0.0, 1.0, answer))
        return static_cast<float>(answer);
    return generated_value();
}

float Random::range(float min, float max) {
    double answer = 0.0;
    if (script_ && script_->take(RandomScript::Kind::Float, min, max, answer))
        return static_cast<float>(answer);
    const float t = generated_value();
    return min + (max - min) * t;
}

int32_t Random::range(int32_t min, int32_t max) {
    if (max <= min) {
        // Asked for, so recorded; but there is nothing to choose, so no answer is taken.
        if (script_)
            script_->requests_.push_back(
                {RandomScript::Kind::Int, static_cast<double>(min), static_cast<double>(max)});
        return min;
    }
    double answer = 0.0;
    if (script_ && script_->take(RandomScript::Kind::Int, min, max, answer))
        return static_cast<int32_t>(answer);
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Rejection keeps the draw unbiased for spans that do not divide 2^64.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t draw;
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
