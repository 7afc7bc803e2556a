/*
 * Runs punch and shake tweens on a runtime stepped by hand and checks how far they swing and that
 * they end exactly at the starting value. Punches are compared with computed peaks. Shakes are
 * random, so they are checked through bounds, relative sizes and repeatability from a seed. Frame
 * lengths are chosen so that frames land on the moments of interest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

// A power of two is exact in binary, so adding up steps brings no rounding drift; 64 steps make
// one second.
constexpr double kStep = 1.0 / 64.0;

RuntimeSettings seeded(uint64_t seed) {
    RuntimeSettings s;
    s.seed = seed;
    return s;
}

// Local positions of a shaken object, frame by frame, until the tween is gone.
std::vector<Vec3> shake_trace(uint64_t seed, const Vec3& strength, bool fade_out = true,
                              bool snapping = false, ShakeMode mode = ShakeMode::Full) {
    // A new runtime for each call starts the random source from the given seed, which makes two
    // traces comparable. Entries are offsets from the start position, so rest is zero.
    Runtime rt(seeded(seed));
    Object& o = rt.create_object("shaken");
    o.transform().set_local_position(Vec3{1.0f, 2.0f, 3.0f});
    Tween t = shake_position(o.transform(), 1.0f, strength, 20, 90.0f, snapping, fade_out, mode);
    std::vector<Vec3> trace;
    while (t.active()) {
        rt.step(kStep);
        trace.push_back(o.transform().local_position() - Vec3{1.0f, 2.0f, 3.0f});
    }
    // The last entry is the final rest position.
    EXPECT_EQ(o.transform().local_position(), (Vec3{1.0f, 2.0f, 3.0f}));
    return trace;
}

// Returns the longest offset in the half-open range from..to, or 0 when the range is empty.
float peak(const std::vector<Vec3>& trace, std::size_t from, std::size_t to) {
    float m = 0.0f;
    for (std::size_t i = from; i < to; ++i) m = std::max(m, glm::length(trace[i]));
    return m;
}

TEST(Punch, ScalePunchReachesItsPeakAndSettlesExactly) {
    Runtime rt;
    Object& o = rt.create_object("button");
    // One swing (10 a second over 0.1 s): out to 1.2 and straight back.
    Tween t = punch_scale(o.transform(), Vec3{0.2f}, 0.1f).set_unscaled();
    // Game time stands still from here, so the punch moves only because it was set to unscaled
    // time.
    rt.set_time_scale(0.0f);
    float highest = 0.0f;
    for (int i = 0; i < 8; ++i) {
        // Each step is 0.025 s, so the second lands on the peak at 0.05 s and the fourth ends the
        // 0.1 s punch. The remaining steps show that the scale stays at rest.
        rt.step(1.0 / 40.0);
        highest = std::max(highest, o.transform().local_scale().x);
        EXPECT_GE(o.transform().local_scale().x, 1.0f);
    }
    EXPECT_NEAR(highest, 1.2f, 1e-5f);
    EXPECT_FALSE(t.active());
    EXPECT_EQ(o.transform().local_scale(), Vec3{1.0f});
}

TEST(Punch, ElasticityDecidesHowFarSwingsGoPastTheStart) {
    // Elasticity scales just the swings to the far side: 0 never goes below the start, 0.5 reaches
    // -0.375 and 1 reaches -0.75.
    for (float elasticity : {0.0f, 0.5f, 1.0f}) {
        Runtime rt;
        Object& o = rt.create_object("target");
        punch_position(o.transform(), Vec3{1.0f, 0.0f, 0.0f}, 1.0f, 4, elasticity);
        float lowest = 0.0f, highest = 0.0f;
        // 45 steps of 0.025 s cover 1.125 s, a little more than the one-second punch.
        for (int i = 0; i < 45; ++i) {
            rt.step(1.0 / 40.0);  // lands on every waypoint, one each 0.2 s
            lowest = std::min(lowest, o.transform().local_position().x);
            highest = std::max(highest, o.transform().local_position().x);
        }
        // Four swings fading out: +1, -0.75 e, +0.5, -0.25 e.
        EXPECT_FLOAT_EQ(highest, 1.0f) << elasticity;
        EXPECT_NEAR(lowest, -0.75f * elasticity, 1e-5f) << elasticity;
        EXPECT_EQ(o.transform().local_position(), Vec3{0.0f});
    }
}

TEST(Punch, RotationPunchReturnsToTheExactStartRotation) {
    Runtime rt;
    Object& o = rt.create_object("target");
    const Quat start = maths::euler(10.0f, 20.0f, 30.0f);
    o.transform().set_local_rotation(start);
    punch_rotation(o.transform(), Vec3{0.0f, 0.0f, 30.0f}, 0.5f, 6, 0.7f);
    // 16 frames are 0.25 s, halfway through the punch, where the rotation must differ from the
    // start. The next 32 bring the total to 0.75 s, past its end.
    rt.run_frames(16, kStep);
    EXPECT_GT(maths::angle(o.transform().local_rotation(), start), 1.0f);
    rt.run_frames(32, kStep);
    // Compared exactly, so the final frame must restore the stored rotation rather than a value
    // rebuilt from angles.
    EXPECT_EQ(o.transform().local_rotation(), start);
}

TEST(Shake, SameSeedSamePathAndEveryPathEndsWhereItBegan) {
    const Vec3 strength{1.0f, 2.0f, 0.5f};
    const auto a = shake_trace(7, strength);
    EXPECT_EQ(a, shake_trace(7, strength));
    EXPECT_NE(a, shake_trace(8, strength));
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.back(), Vec3{0.0f});
    // Strength limits each axis by itself; the small margin allows for float rounding.
    for (const Vec3& offset : a) {
        EXPECT_LE(std::abs(offset.x), strength.x + 1e-5f);
        EXPECT_LE(std::abs(offset.y), strength.y + 1e-5f);
        EXPECT_LE(std::abs(offset.z), strength.z + 1e-5f);
    }
}

TEST(Shake, AnAxisWithoutStrengthStaysStill) {
    for (ShakeMode mode : {ShakeMode::Full, ShakeMode::Harmonic}) {
        const auto trace = shake_trace(3, Vec3{1.0f, 1.0f, 0.0f}, true, false, mode);
        EXPECT_GT(peak(trace, 0, trace.size()), 0.5f);
        // The z strength is zero, so z must be exactly zero on each frame in both modes, while the
        // check above shows that the object did move.
        for (const Vec3& offset : trace) EXPECT_EQ(offset.z, 0.0f);
    }
}

TEST(Shake, FadeOutShrinksTheSwingsAndSnappingKeepsWholeNumbers) {
    const auto faded = shake_trace(11, Vec3{4.0f});
    // Compares the first and last quarter of the trace. With fading the early peak must be more
    // than twice the late one; without it the late peak keeps over three quarters of the early
    // one.
    const std::size_t q = faded.size() / 4;
    EXPECT_GT(peak(faded, 0, q), 2.0f * peak(faded, 3 * q, faded.size()));
    const auto steady = shake_trace(11, Vec3{4.0f}, /*fade_out=*/false);
    EXPECT_GT(peak(steady, 3 * q, steady.size() - 2), 0.75f * peak(steady, 0, q));

    // Snapped waypoints are whole; frames between them blend two whole numbers.
    Runtime rt(seeded(5));
    Object& o = rt.create_object("snapped");
    shake_position(o.transform(), 1.0f, Vec3{3.0f}, 4, 90.0f, /*snapping=*/true).set_ease(Ease::Linear);
    for (int i = 0; i < 5; ++i) {
        rt.run_frames(12, 1.0 / 60.0);  // on each of the five waypoints, 0.2 s apart
        const Vec3 p = o.transform().local_position();
        EXPECT_NEAR(p.x, std::round(p.x), 1e-4f) << i;
        EXPECT_NEAR(p.y, std::round(p.y), 1e-4f) << i;
    }
}

TEST(Shake, DrawsFromTheRuntimesRandomSource) {
    Runtime rt(seeded(42));
    // A reference generator with the same seed as the runtime. Equal outputs mean the runtime has
    // drawn just as many numbers.
    Random untouched(42);
    Object& o = rt.create_object("camera");
    shake_rotation(o.transform(), 0.5f, 15.0f);
    // This check draws one number from both generators, so they stay level for the comparison
    // after the step.
    EXPECT_EQ(rt.random().next_u64(), untouched.next_u64());  // nothing drawn before the shake starts
    rt.step(kStep);
    EXPECT_NE(rt.random().next_u64(), untouched.next_u64());
    EXPECT_GT(maths::angle(o.transform().local_rotation(), maths::kIdentity), 0.0f);
    rt.run_for(1.0, kStep);
    EXPECT_EQ(o.transform().local_rotation(), maths::kIdentity);
}

TEST(Shake, GenericVectorShakeAndPunch) {
    Runtime rt;
    Vec3 anchored{5.0f, 5.0f, 0.0f};
    // Both lambdas refer to the local vector, which must outlive the tweens that call them.
    auto get = [&] { return anchored; };
    auto set = [&](Vec3 v) { anchored = v; };
    shake_vec3(rt, get, set, 0.5f, Vec3{2.0f, 2.0f, 0.0f});
    rt.run_frames(8, kStep);
    EXPECT_NE(anchored, (Vec3{5.0f, 5.0f, 0.0f}));
    // 8 + 30 frames are about 0.59 s, past the 0.5 s shake, so the start value must be back before
    // the punch reads it.
    rt.run_frames(30, kStep);
    EXPECT_EQ(anchored, (Vec3{5.0f, 5.0f, 0.0f}));

    punch_vec3(rt, get, set, Vec3{0.0f, 3.0f, 0.0f}, 0.25f, 4);
    rt.run_frames(8, kStep);  // one swing (4 a second over 0.25 s), at its peak halfway
    // The peak is the start plus the full punch: 5 + 3 = 8.
    EXPECT_NEAR(anchored.y, 8.0f, 1e-5f);
    rt.run_frames(16, kStep);
    EXPECT_EQ(anchored, (Vec3{5.0f, 5.0f, 0.0f}));
}

}  // namespace
