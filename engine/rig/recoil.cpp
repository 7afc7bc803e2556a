/*
 * Accumulates kick from each shot and decays it every update, while logging recent shots up to a
 * fixed limit.
 */
#include "engine/rig/recoil.h"

#include <cmath>

#include "engine/core/runtime.h"

namespace engine {

namespace {
// Below this the kick is invisible; stop the tail rather than decay forever.
constexpr float kRestAmount = 1e-4f;
}  // namespace

void Recoil::fire(float strength) {
    // An infinite or NaN strength would stay in the amount, since halving never brings it back to
    // a finite value.
    if (!std::isfinite(strength)) return;
    amount_ += strength;
    ++fire_count_;
    const Runtime& rt = runtime();
    impulses_.push_back(RecoilImpulse{strength, rt.time(), rt.frame_count()});
    if (impulses_.size() > kImpulsesKept) impulses_.pop_front();
}

void Recoil::set_kick(const Vec3& position_per_unit, const Vec3& euler_degrees_per_unit) {
    position_kick_ = position_per_unit;
    rotation_kick_ = euler_degrees_per_unit;
}

void Recoil::update() {
    if (amount_ == 0.0f) return;
    const float dt = runtime().delta_time();
    // With a half-life of 0.1, an amount of 1 falls to 0.5 after 0.1 seconds and 0.25 after 0.2.
    amount_ = half_life_ > 0.0f ? amount_ * std::exp2(-dt / half_life_) : 0.0f;
    if (std::abs(amount_) < kRestAmount) amount_ = 0.0f;
}

}  // namespace engine
