#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/maths.h"

namespace engine {

// Answers for the draws of a Random, given by a test: each draw takes the next value, in the
// order given, and every draw made while the script is in place is recorded with the bounds it
// asked for. Once the values run out the draws come from the generator again (still recorded),
// so a test pins the draws it cares about and leaves the rest alone.
class RandomScript {
public:
    enum class Kind { Float, Int };
    // One draw as asked: value() asks for a float in 0..1; the shapes and rotations are made of
    // float draws in -1..1 and 0..1. An integer range with nothing to choose (max <= min) is
    // recorded but takes no answer.
    struct Request {
        Kind kind;
        double min;
        double max;
        bool operator==(const Request&) const = default;
    };

    // Answers for the next float draws (value, float ranges and the shapes built on them).
    RandomScript& floats(std::initializer_list<float> values);
    // Answers for the next integer ranges.
    RandomScript& ints(std::initializer_list<int32_t> values);

    std::size_t remaining() const { return answers_.size() - next_; }
    const std::vector<Request>& requests() const { return requests_; }

private:
    friend class Random;
    struct Answer {
        Kind kind;
        double value;
    };
    // The next answer for a draw of this kind and these bounds, or false once none is left.
    // An answer of the other kind or outside the bounds is a fault of the test: it throws.
    bool take(Kind kind, double min, double max, double& value);

    std::vector<Answer> answers_;
    std::size_t next_ = 0;
    std::vector<Request> requests_;
};

// The seedable random source. Same seed, same draws, on every machine: the mapping from
// raw bits to ranges is our own, not the standard library's distributions.
class Random {
public:
    explicit Random(uint64_t seed = 0x5EEDu);
    // A copy draws what the original's generator would draw next; a script stays with the original.
    Random(const Random& other);
    Random& operator=(const Random& other);
    ~Random();

    void seed(uint64_t seed);
    uint64_t seed_value() const { return seed_; }

    // Raw bits, always from the generator.
    uint32_t next_u32();
    uint64_t next_u64();

    // 0..1, both ends included.
    float value();
    // min..max, both ends included (the order of the bounds does not matter).
    float range(float min, float max);
    // min..max-1; returns min when max <= min, drawing nothing.
    int32_t range(int32_t min, int32_t max);
    Vec2 inside_unit_circle();
    Vec3 inside_unit_sphere();
    Vec3 on_unit_sphere();
    Quat rotation();

    // Tests: from now on the draws follow this script (an empty one until values are added),
    // until stop_script. Calling it again gives the script in place.
    RandomScript& script();
    void stop_script();

private:
    float generated_value();

    uint64_t seed_ = 0;
    std::array<uint64_t, 4> state_{};
    std::unique_ptr<RandomScript> script_;
};

}  // namespace engine
