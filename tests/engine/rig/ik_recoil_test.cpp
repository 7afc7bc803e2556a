/*
 * Covers two independent parts: solvers that turn weights and targets into effective weights and
 * aim directions, and a recoil kick that adds up with each shot and fades by half-life. The solver
 * tests read results straight after setting inputs, without stepping. The recoil decay test has to
 * step the runtime, since both the fading and the frame numbers stamped on impulses come from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/runtime.h"
#include "engine/rig/ik_solver.h"
#include "engine/rig/recoil.h"

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 64.0;

TEST(IkSolver, WeightsAreClampedAndNaNIsIgnored) {
    Runtime rt;
    auto& solver = rt.create_object("body").add<FullBodySolver>();
    EXPECT_EQ(solver.position_weight(), 1.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float in, out;
    };
    // One solver serves all cases, so each starts from the weight the previous one left; NaN finds
    // the 0 that -1 was clamped to.
    for (const Case c : {Case{0.4f, 0.4f}, Case{-1.0f, 0.0f}, Case{nan, 0.0f}, Case{3.0f, 1.0f}}) {
        solver.set_position_weight(c.in);
        EXPECT_EQ(solver.position_weight(), c.out) << c.in;
    }
}

TEST(IkSolver, FullBodyGoalsScaleWithTheMasterWeight) {
    Runtime rt;
    auto& solver = rt.create_object("body").add<FullBodySolver>();
    Object& grip = rt.create_object("grip");
    // The last two arguments are position and rotation weight; the rotation weight of 2 is clamped
    // to 1.
    solver.set_goal(FullBodySolver::Effector::LeftHand, &grip, 0.8f, 2.0f);
    solver.set_position_weight(0.5f);
    EXPECT_EQ(solver.goal(FullBodySolver::Effector::LeftHand).rotation_weight, 1.0f);
    // Master 0.5 times goal 0.8. An effector without a goal, or whose target is destroyed, weighs
    // 0.
    EXPECT_FLOAT_EQ(solver.effective_weight(FullBodySolver::Effector::LeftHand), 0.4f);
    EXPECT_EQ(solver.effective_weight(FullBodySolver::Effector::RightHand), 0.0f);
    rt.destroy_now(grip);
    EXPECT_EQ(solver.effective_weight(FullBodySolver::Effector::LeftHand), 0.0f);
}

TEST(IkSolver, AimTurnsTheAxisTowardTheTargetByItsWeight) {
    Runtime rt;
    Object& body = rt.create_object("spine");
    auto& aim = body.add<AimSolver>();
    Object& target = rt.create_object("target");
    target.transform().set_position(Vec3{10.0f, 0.0f, 0.0f});
    EXPECT_EQ(aim.aim_direction(), maths::kForward);  // no target: where it points now
    aim.set_target(&target);
    for (float weight : {0.0f, 0.5f, 1.0f}) {
        aim.set_position_weight(weight);
        // The target lies 90 degrees from forward, so the weight scales that angle: 0.5 gives 45.
        EXPECT_NEAR(maths::angle(maths::kForward, aim.aim_direction()), 90.0f * weight, 0.01f) << weight;
    }
    EXPECT_EQ(aim.target_position(), target.transform().position());

    // A separate bone aiming along its local up.
    Object& bone = rt.create_object("gun");
    aim.set_aim_bone(&bone);
    aim.set_axis(maths::kUp);
    // Straight down from the bone is exactly opposite its up axis, the case where two directions
    // fix no unique axis to turn about. The loop's last pass left the weight at 1, so the full
    // half turn is expected.
    target.transform().set_position(Vec3{0.0f, -5.0f, 0.0f});
    EXPECT_NEAR(maths::angle(aim.aim_direction(), maths::kDown), 0.0f, 0.01f);
}

TEST(Recoil, FireRecordsImpulsesAndTheKickDecaysByHalfLife) {
    Runtime rt;
    auto& recoil = rt.create_object("rifle").add<Recoil>();
    recoil.set_half_life(0.25f);
    recoil.set_kick(Vec3{0.0f, 0.0f, -0.1f}, Vec3{-4.0f, 0.0f, 0.0f});
    rt.step(kStep);  // started
    recoil.fire(2.0f);
    // A non-finite strength is dropped: it neither records an impulse nor changes the kick.
    recoil.fire(std::numeric_limits<float>::infinity());
    ASSERT_EQ(recoil.impulses().size(), 1u);
    EXPECT_EQ(recoil.impulses()[0].strength, 2.0f);
    EXPECT_EQ(recoil.impulses()[0].frame, 1u);
    // The offsets are the kick times the current amount: -0.1 * 2 and -4 * 2.
    EXPECT_EQ(recoil.position_offset(), (Vec3{0.0f, 0.0f, -0.2f}));
    EXPECT_EQ(recoil.rotation_offset(), (Vec3{-8.0f, 0.0f, 0.0f}));

    // One half-life takes the amount from 2 to 1; the next shot adds its 1 to what is left rather
    // than replacing it.
    rt.run_frames(16, kStep);
    EXPECT_NEAR(recoil.amount(), 1.0f, 1e-5f);
    recoil.fire(1.0f);
    EXPECT_NEAR(recoil.amount(), 2.0f, 1e-5f);
    rt.run_for(10.0, kStep);
    // Forty half-lives still leave about 1.8e-12, so exact zero requires small amounts to be cut
    // off.
    EXPECT_EQ(recoil.amount(), 0.0f);
    EXPECT_EQ(recoil.impulses().back().frame, 17u);
}

TEST(Recoil, KeepsTheMostRecentImpulsesAndCountsThemAll) {
    Runtime rt;
    auto& recoil = rt.create_object("smg").add<Recoil>();
    // Each strength equals its shot number, so the oldest kept impulse reveals how many were
    // dropped: shots 0 to 9 are gone and 10 is in front.
    for (std::size_t i = 0; i < Recoil::kImpulsesKept + 10; ++i) recoil.fire(static_cast<float>(i));
    EXPECT_EQ(recoil.fire_count(), Recoil::kImpulsesKept + 10);
    EXPECT_EQ(recoil.impulses().size(), Recoil::kImpulsesKept);
    EXPECT_EQ(recoil.impulses().front().strength, 10.0f);
}

}  // namespace
