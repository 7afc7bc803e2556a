#pragma once

#include <cstdint>
#include <deque>

#include "engine/core/maths.h"
#include "engine/core/script.h"

namespace engine {

// One fire() as the recoil saw it.
struct RecoilImpulse {
    float strength = 0.0f;
    double time = 0.0;  // game time
    uint64_t frame = 0;
};

// Weapon kick: each fire adds its strength to the current amount, which falls back toward zero
// with a half-life on game time. The kick is read as a position and rotation offset per unit of
// amount; whoever animates the weapon applies them. Impulses are kept for inspection, the most
// recent kImpulsesKept of them.
class Recoil : public Script {
public:
    static constexpr std::size_t kImpulsesKept = 256;

    // Non-finite strengths are ignored.
    void fire(float strength);

    float amount() const { return amount_; }
    Vec3 position_offset() const { return position_kick_ * amount_; }
    Vec3 rotation_offset() const { return rotation_kick_ * amount_; }  // euler degrees

    void set_kick(const Vec3& position_per_unit, const Vec3& euler_degrees_per_unit);
    float half_life() const { return half_life_; }
    // 0 or less clears the kick at the next update.
    void set_half_life(float seconds) { half_life_ = seconds; }

    const std::deque<RecoilImpulse>& impulses() const { return impulses_; }
    uint64_t fire_count() const { return fire_count_; }

    void update() override;

private:
    float amount_ = 0.0f;
    float half_life_ = 0.1f;
    Vec3 position_kick_{0.0f, 0.0f, -0.05f};
    Vec3 rotation_kick_{-2.0f, 0.0f, 0.0f};
    std::deque<RecoilImpulse> impulses_;
    uint64_t fire_count_ = 0;
};

}  // namespace engine
