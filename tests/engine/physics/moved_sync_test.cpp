// Between membership and shape changes the world resyncs only the objects that moved; every
// kind of move must still reach Bullet before the next query or move.

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

constexpr float kTol = 1e-3f;

float distance_along(Runtime& rt, const Vec3& origin, const Vec3& direction) {
    const auto hit = world(rt).ray_cast(origin, direction);
    return hit ? hit->distance : -1.0f;
}

}  // namespace

TEST(MovedSync, TeleportsScalesBodyMovesAndDestructionAreSeenAtOnce) {
    Runtime rt;
    CapsuleMover& a = mover(rt, {0.0f, 1.0f, 0.0f}, "a");
    CapsuleMover& b = mover(rt, {10.0f, 1.0f, 0.0f}, "b");
    Object& root = rt.create_object("door");
    root.transform().set_position({0.0f, 1.0f, -10.0f});
    root.add<RigidBody>().set_kinematic(true);
    Object& panel = rt.create_object("panel", &root);
    panel.add<BoxCollider>();
    Object& wall = static_box(rt, "wall", {0.0f, 1.0f, 8.0f}, Vec3{1.0f});
    world(rt).sync();

    // Another mover teleported by its transform stands in the way of the next move.
    b.object().transform().set_position({2.0f, 1.0f, 0.0f});
    a.move({3.0f, 0.0f, 0.0f});
    EXPECT_NEAR(a.object().transform().position().x, 2.0f - 1.0f - a.skin_width(), 0.01f);

    // A child collider grown by its scale is rebuilt into its body's shape.
    const Vec3 aside{1.5f, 1.0f, -5.0f};
    EXPECT_EQ(distance_along(rt, aside, maths::kBack), -1.0f);
    panel.transform().set_local_scale({4.0f, 1.0f, 1.0f});
    EXPECT_NEAR(distance_along(rt, aside, maths::kBack), 4.5f, kTol);

    // A kinematic body moved by its transform carries its colliders.
    root.transform().set_position({0.0f, 1.0f, -8.0f});
    EXPECT_NEAR(distance_along(rt, aside, maths::kBack), 2.5f, kTol);

    // An object moved and then destroyed before any sync leaves nothing behind.
    const Vec3 before_wall{0.0f, 1.0f, 3.0f};
    EXPECT_NEAR(distance_along(rt, before_wall, maths::kForward), 4.5f, kTol);
    wall.transform().set_position({0.0f, 1.0f, 6.0f});
    rt.destroy_now(wall);
    EXPECT_EQ(distance_along(rt, before_wall, maths::kForward), -1.0f);
}
