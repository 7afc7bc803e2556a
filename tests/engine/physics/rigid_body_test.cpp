// Rigid bodies: gravity, kinematic bodies, waking, forces in their four modes, the explosion
// falloff, frozen rotation and drag, all stepped by the fixed phase.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

// Magnitude only, so tests negate it for downward velocity. It has to match the runtime's default
// gravity, which no test here sets.
constexpr float kG = 9.81f;

// Makes a ball that gravity and angular drag leave alone, so a test's own push is what changes its
// motion. Linear drag stays at its default; the 1e-4 tolerance in ForceKinds leaves no room for a
// default above zero.
RigidBody& floating(Runtime& rt, const Vec3& at, float mass = 1.0f) {
    RigidBody& b = ball(rt, "floating", at);
    b.set_use_gravity(false);
    b.set_mass(mass);
    b.set_angular_drag(0.0f);
    return b;
}

}  // namespace

TEST(RigidBody, FallsUnderGravityRestsAndSleeps) {
    Runtime rt;
    floor_plane(rt);
    RigidBody& b = ball(rt, "ball", {0.0f, 5.0f, 0.0f});
    run_steps(rt, 25);  // 0.5 s
    // Free fall gives 5 - 1.226 = 3.774. An integrator that updates velocity before position drops
    // 1.275 in 25 steps instead, which still fits the 0.1 tolerance.
    EXPECT_NEAR(b.transform().position().y, 5.0f - 0.5f * kG * 0.25f, 0.1f);
    EXPECT_NEAR(b.linear_velocity().y, -kG * 0.5f, 0.05f);
    // Another 4 s is enough to land, settle and fall asleep. The centre then rests one radius,
    // 0.5, above the floor.
    run_steps(rt, 200);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(b.is_sleeping());
}

TEST(RigidBody, ASleepingBodyMovesOnceItsVelocityIsSet) {
    Runtime rt;
    floor_plane(rt);
    RigidBody& b = crate(rt, "crate", {0.0f, 0.5f, 0.0f});
    run_steps(rt, 200);
    ASSERT_TRUE(b.is_sleeping());
    b.set_linear_velocity({3.0f, 0.0f, 0.0f});
    // Checked before any step: the setter itself has to wake the body, not the next simulation
    // pass.
    EXPECT_FALSE(b.is_sleeping());
    run_steps(rt, 10);
    // Without friction 3 m/s for 0.2 s covers 0.6 m; half of that leaves room for sliding losses
    // on the floor.
    EXPECT_GT(b.transform().position().x, 0.3f);

    // The crate may still be sliding, so it is put to sleep by hand to test that the angular
    // setter wakes it as well. 4 rad/s for 0.2 s is about 46 degrees before friction, far above
    // the 5 asked for.
    b.put_to_sleep();
    b.set_angular_velocity({0.0f, 4.0f, 0.0f});
    run_steps(rt, 10);
    EXPECT_GT(maths::angle(b.transform().rotation(), maths::kIdentity), 5.0f);

    // Taking away what a sleeping body rests on wakes it.
    run_steps(rt, 200);
    ASSERT_TRUE(b.is_sleeping());
    rt.find_object("floor")->set_active(false);
    run_steps(rt, 10);
    // Free fall for 0.2 s drops about 0.2 m, from 0.5 to roughly 0.3. A body left asleep would
    // still hang at 0.5.
    EXPECT_LT(b.transform().position().y, 0.4f);
}

TEST(RigidBody, GravityOffAndKinematicBodies) {
    Runtime rt;
    floor_plane(rt);
    RigidBody& hover = floating(rt, {0.0f, 3.0f, 0.0f});
    RigidBody& platform = crate(rt, "platform", {5.0f, 1.0f, 0.0f}, {4.0f, 0.5f, 4.0f});
    platform.set_kinematic(true);
    RigidBody& rider = crate(rt, "rider", {5.0f, 2.0f, 0.0f}, Vec3{0.5f});
    run_steps(rt, 100);
    EXPECT_NEAR(hover.transform().position().y, 3.0f, 1e-4f);
    EXPECT_NEAR(platform.transform().position().y, 1.0f, 1e-5f) << "a kinematic body ignores gravity";
    // The platform's top is at 1 + 0.25 = 1.25 and the rider's half height is 0.25, so the rider
    // settles from 2.0 to 1.5.
    EXPECT_NEAR(rider.transform().position().y, 1.25f + 0.25f, 0.02f) << "and holds others up";

    // It follows its transform, carrying the rider up; velocities are zero and not set.
    platform.set_linear_velocity({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(platform.linear_velocity(), Vec3{0.0f});
    // The 0.5 m rise is split into 0.02 m moves, each followed by one step, so contact can carry
    // the rider. A single jump would leave the rider's 0.5 m cube inside the platform.
    for (int i = 0; i < 25; ++i) {
        platform.transform().translate({0.0f, 0.02f, 0.0f}, Space::World);
        run_steps(rt, 1);
    }
    EXPECT_NEAR(platform.transform().position().y, 1.5f, 1e-4f);
    EXPECT_NEAR(rider.transform().position().y, 2.0f, 0.05f);

    // Dynamic again, it falls.
    platform.set_kinematic(false);
    // Hover has been motionless for 125 steps, and turning gravity on must still start it. In 0.5
    // s it falls from 3 to about 1.77, under the 2.0 bound.
    hover.set_use_gravity(true);
    run_steps(rt, 25);
    EXPECT_LT(platform.transform().position().y, 1.3f);
    EXPECT_LT(hover.transform().position().y, 2.0f);
}

TEST(RigidBody, ForceKinds) {
    Runtime rt;
    struct Case {
        ForceKind mode;
        float expected_speed;  // after one fixed step, for 10 along x on 2 kg
    };
    // Force and Acceleration act over one step, giving 10 / 2 * 0.02 = 0.1 and 10 * 0.02 = 0.2.
    // Impulse and VelocityChange arrive whole, as 5 and 10. Acceleration and VelocityChange ignore
    // mass, so the mass must not be 1, or they would match the mode they are paired with.
    const Case cases[] = {
        {ForceKind::Force, 10.0f / 2.0f * 0.02f},
        {ForceKind::Acceleration, 10.0f * 0.02f},
        {ForceKind::Impulse, 10.0f / 2.0f},
        {ForceKind::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        RigidBody& b = floating(rt, {0.0f, 10.0f, 0.0f}, 2.0f);
        b.add_force({10.0f, 0.0f, 0.0f}, c.mode);
        run_steps(rt, 1);
        EXPECT_NEAR(b.linear_velocity().x, c.expected_speed, 1e-4f) << static_cast<int>(c.mode);
        // A Force that was not cleared after its step would show here as 0.2 instead of 0.1.
        run_steps(rt, 1);
        EXPECT_NEAR(b.linear_velocity().x, c.expected_speed, 1e-4f) << "forces last one step";
        // The next case spawns at the same point, so this ball has to be gone first or the two
        // would overlap and push each other.
        rt.destroy_now(b.object());
    }
}

TEST(RigidBody, ExplosionForceFallsOffLinearlyToTheRadius) {
    Runtime rt;
    const Vec3 centre{0.0f, 10.0f, 0.0f};
    struct Case {
        float distance;
        float radius;
        float expected;  // speed from 1000 N·s on 10 kg
    };
    // The share is 1 - distance / radius: 0.5 of 5 gives 0.9, so 90 m/s. At the radius and beyond
    // it is zero, while radius 0 turns the falloff off, giving the full 100 even at 6 m. Distance
    // runs to the body's centre, not its surface.
    const Case cases[] = {
        {0.5f, 5.0f, 100.0f * 0.9f}, {2.5f, 5.0f, 100.0f * 0.5f}, {4.0f, 5.0f, 100.0f * 0.2f},
        {5.0f, 5.0f, 0.0f},          {6.0f, 5.0f, 0.0f},          {6.0f, 0.0f, 100.0f},
    };
    for (const Case& c : cases) {
        RigidBody& b = floating(rt, centre + Vec3{c.distance, 0.0f, 0.0f}, 10.0f);
        b.add_explosion_force(1000.0f, centre, c.radius, 0.0f, ForceKind::Impulse);
        // No step is run, because an Impulse shows in the velocity at once.
        EXPECT_NEAR(b.linear_velocity().x, c.expected, 1e-3f) << c.distance << " of " << c.radius;
        EXPECT_NEAR(b.linear_velocity().y, 0.0f, 1e-5f);
        rt.destroy_now(b.object());
    }
    // The upward modifier lowers the centre the push comes from, lifting what it pushes; the
    // strength still follows the true distance.
    RigidBody& lifted = floating(rt, centre + Vec3{2.0f, 0.0f, 0.0f}, 10.0f);
    // Distance 2 of radius 4 halves 100 to 50. Measured from the lowered centre the distance would
    // be 2.83 and the speed about 29, so the length check tells the two apart.
    lifted.add_explosion_force(1000.0f, centre, 4.0f, 2.0f, ForceKind::Impulse);
    const Vec3 v = lifted.linear_velocity();
    EXPECT_NEAR(glm::length(v), 50.0f, 1e-2f);
    EXPECT_NEAR(v.x, v.y, 1e-3f) << "from (0, 8): 45° up";
}

TEST(RigidBody, FrozenRotationAndDrag) {
    Runtime rt;
    RigidBody& b = floating(rt, {0.0f, 10.0f, 0.0f});
    b.freeze_rotation(false, true, false);
    EXPECT_TRUE(b.rotation_frozen(Axis::Y));
    EXPECT_FALSE(b.rotation_frozen(Axis::X));
    // VelocityChange bypasses inertia, so X gets exactly 1 rad/s, and the zero angular drag from
    // floating keeps it there. Y gets the same push and must lose it to the freeze.
    b.add_torque({1.0f, 1.0f, 0.0f}, ForceKind::VelocityChange);
    run_steps(rt, 1);
    EXPECT_NEAR(b.angular_velocity().y, 0.0f, 1e-6f);
    EXPECT_NEAR(b.angular_velocity().x, 1.0f, 1e-4f);

    // Drag 1: each step keeps 1 / (1 + 0.02) of the velocity.
    RigidBody& slowed = floating(rt, {5.0f, 10.0f, 0.0f});
    slowed.set_drag(1.0f);
    slowed.set_linear_velocity({10.0f, 0.0f, 0.0f});
    run_steps(rt, 50);
    // About 3.715. Continuous decay, 10 * exp(-1), would give 3.679, outside the tolerance, so
    // this pins the per-step formula.
    EXPECT_NEAR(slowed.linear_velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.01f);
}

TEST(RigidBody, ACompoundBodyMovesAllItsColliders) {
    Runtime rt;
    Object& root = rt.create_object("cart");
    RigidBody& body = root.add<RigidBody>();
    body.set_use_gravity(false);
    Object& wheel = rt.create_object("wheel", &root);
    wheel.transform().set_local_position({1.0f, -0.5f, 0.0f});
    // The collider sits on a child without a body of its own, so it joins the body on the root.
    // The box is added later and to the root itself; both must be counted.
    wheel.add<SphereCollider>();
    root.add<BoxCollider>().set_size({1.0f, 0.5f, 1.0f});
    EXPECT_EQ(body.colliders().size(), 2u);
    body.set_linear_velocity({0.0f, 0.0f, 2.0f});
    run_steps(rt, 50);
    EXPECT_NEAR(root.transform().position().z, 2.0f, 1e-3f);
    EXPECT_NEAR(wheel.transform().position().z, 2.0f, 1e-3f);
    // After 1 s at 2 m/s the wheel's near surface is at z = 2 + 0.5, so the ray from z = 10
    // travels 7.5. The hit names the child as object but the root's body as body.
    const auto at_wheel = world(rt).ray_cast({1.0f, -0.5f, 10.0f}, maths::kBack);
    ASSERT_TRUE(at_wheel);
    EXPECT_EQ(at_wheel->object(), &wheel);
    EXPECT_EQ(at_wheel->body.get(), &body);
    EXPECT_NEAR(at_wheel->distance, 10.0f - 2.5f, 1e-3f);
    // The box ends at x = 0.5, where the wheel's sphere begins, so a ray at x = 0 can meet only
    // the box.
    const auto at_box = world(rt).ray_cast({0.0f, 0.0f, 10.0f}, maths::kBack);
    ASSERT_TRUE(at_box);
    EXPECT_EQ(at_box->object(), &root);
}

TEST(RigidBody, ContinuousDetectionStopsFastBodiesAtThinWalls) {
    for (const bool continuous : {false, true}) {
        Runtime rt;
        // The wall spans x from 4.95 to 5.05. The shot's first 6 m step ends beyond it, so
        // checking end positions alone finds no overlap.
        static_box(rt, "wall", {5.0f, 0.0f, 0.0f}, {0.1f, 4.0f, 4.0f});
        RigidBody& shot = ball(rt, "shot", {0.0f, 0.0f, 0.0f}, 0.05f);
        shot.set_use_gravity(false);
        shot.set_continuous(continuous);
        shot.set_linear_velocity({300.0f, 0.0f, 0.0f});  // 6 m a step
        run_steps(rt, 3);
        if (continuous)
            EXPECT_LT(shot.transform().position().x, 5.0f);
        else
            EXPECT_GT(shot.transform().position().x, 5.0f) << "without it the shot passes through";
    }
}
