#pragma once

#include <cstdint>

#include "engine/core/maths.h"

namespace engine {

// The seedable random source. Same seed, same draws, on every machine: the mapping from
// raw bits to ranges is our own, not the standard library's distributions.
class Random {
public:
    explicit Random(uint64_t seed = 0x5EEDu);

    void seed(uint64_t seed);
    uint64_t seed_value() const { return seed_; }

    uint32_t next_u32();
    uint64_t next_u64();

    // 0..1, both ends included.
    float value();
    // min..max, both ends included (the order of the bounds does not matter).
    float range(float min, float max);
    // min..max-1; returns min when max <= min.
    int32_t range(int32_t min, int32_t max);
    Vec2 inside_unit_circle();
    Vec3 inside_unit_sphere();
    Vec3 on_unit_sphere();
    Quat rotation();

private:
    uint64_t seed_ = 0;
    uint64_t state_[4]{};
};

}  // namespace engine
