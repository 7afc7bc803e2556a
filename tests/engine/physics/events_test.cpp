// Trigger and contact hooks: once per fixed step, on both objects, and the pair rules.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

// The collider is switched to a trigger after static_box has built it. No RigidBody is added, so
// by itself this object counts as a static piece, and a hook needs a body on the other side of the
// pair.
Object& trigger_box(Runtime& rt, const std::string& name, const Vec3& centre, const Vec3& size) {
    Object& o = static_box(rt, name, centre, size);
    o.get<BoxCollider>()->set_trigger(true);
    return o;
}

}  // namespace

TEST(Triggers, ABodyFallingThroughEntersStaysOncePerStepAndExits) {
    Runtime rt;
    floor_plane(rt);
    Object& zone = trigger_box(rt, "zone", {0.0f, 4.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
    auto& zone_heard = zone.add<Recorder>();
    RigidBody& b = ball(rt, "ball", {0.0f, 8.0f, 0.0f}, 0.25f);
    auto& ball_heard = b.object().add<Recorder>();

    int steps_inside = 0;
    // One step per pass lets the test sample the ball's position after each step and count for
    // itself how many steps overlap the zone.
    for (int i = 0; i < 150; ++i) {
        run_steps(rt, 1);
        const float y = b.transform().position().y;
        // Ball bottom below the zone's top and ball top above its bottom, which puts the centre
        // between 2.75 and 5.25.
        if (y - 0.25f < 5.0f && y + 0.25f > 3.0f) ++steps_inside;
    }
    EXPECT_NEAR(b.transform().position().y, 0.25f, 0.02f) << "a trigger stops nothing";
    for (const Recorder* r : {&zone_heard, &ball_heard}) {
        const std::string other = r == &zone_heard ? "ball" : "zone";
        EXPECT_EQ(r->count("trigger_enter:" + other), 1);
        EXPECT_EQ(r->count("trigger_exit:" + other), 1);
        // The expected number comes from positions read after each step, so either edge of the
        // passage may fall one step differently. The tolerance of 2 covers that and still catches
        // a stay raised twice per step.
        EXPECT_NEAR(r->count("trigger_stay:" + other), steps_inside, 2);
        // The ball also lands on the floor and logs collision entries. They have to be filtered
        // out before the first and last entries can be compared.
        std::vector<std::string> trigger_log;
        for (const std::string& line : r->log)
            if (line.rfind("trigger_", 0) == 0) trigger_log.push_back(line);
        // front() and back() are undefined on an empty vector, so the test must stop here if
        // nothing was heard.
        ASSERT_FALSE(trigger_log.empty());
        EXPECT_EQ(trigger_log.front(), "trigger_enter:" + other);
        EXPECT_EQ(trigger_log.back(), "trigger_exit:" + other);
    }
    // The ball passed through the zone, yet the pair reached the trigger hooks alone and left no
    // contact record.
    EXPECT_EQ(zone_heard.collisions.size(), 0u);

    // A body at rest inside a trigger keeps staying, asleep or not.
    Object& pool = trigger_box(rt, "pool", {5.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    // The pool covers y = 0 to 2 over the floor, and the unit crate rests at y = 0 to 1, so the
    // overlap holds from the first step to the last.
    auto& pool_heard = pool.add<Recorder>();
    crate(rt, "sunk", {5.0f, 0.5f, 0.0f});
    run_steps(rt, 200);
    EXPECT_EQ(pool_heard.count("trigger_enter:sunk"), 1);
    // 198 of the 200 steps must report a stay, which leaves room for the enter at the start. If
    // stays ended when the crate fell asleep, the count would come out far lower.
    EXPECT_GE(pool_heard.count("trigger_stay:sunk"), 198);
}

TEST(Triggers, NeedABodyOrAMoverOnOneSide) {
    Runtime rt;
    Object& zone = trigger_box(rt, "zone", {0.0f, 0.0f, 0.0f}, Vec3{2.0f});
    auto& heard = zone.add<Recorder>();
    // The wall fills x = 0 to 1 inside the zone's -1 to 1, so the silence below comes from the
    // pair rule and not from a lack of overlap.
    static_box(rt, "wall", {0.5f, 0.0f, 0.0f}, Vec3{1.0f});
    Object& sensor = trigger_box(rt, "sensor", {10.0f, 0.0f, 0.0f}, Vec3{1.0f});
    run_steps(rt, 3);
    EXPECT_TRUE(heard.log.empty()) << "static geometry in a static trigger";

    // A sensor moved by its transform into the zone: still two static pieces.
    sensor.transform().set_position({0.0f, 0.5f, 0.0f});
    run_steps(rt, 3);
    EXPECT_TRUE(heard.log.empty());

    // With a kinematic body it counts, against the zone and against the wall.
    auto& sensor_heard = sensor.add<Recorder>();
    // The body makes the sensor the moving side. At its new place it covers x = -0.5 to 0.5 and y
    // = 0 to 1, which overlaps both the zone and the wall, and neither of those has a body.
    sensor.add<RigidBody>().set_kinematic(true);
    run_steps(rt, 2);
    EXPECT_EQ(heard.count("trigger_enter:sensor"), 1);
    EXPECT_EQ(sensor_heard.count("trigger_enter:zone"), 1);
    EXPECT_EQ(sensor_heard.count("trigger_enter:wall"), 1);

    // Leaving the world drops the pair without an exit.
    sensor.set_active(false);
    run_steps(rt, 2);
    EXPECT_EQ(heard.count("trigger_exit:sensor"), 0);
    sensor.set_active(true);
    run_steps(rt, 1);
    // The log is never cleared, so 2 means one new enter. Because the pair was forgotten while the
    // sensor was inactive, its return counts as a first meeting and not as a stay.
    EXPECT_EQ(heard.count("trigger_enter:sensor"), 2);
}

// The ground's top is at y = 0 and the ball's lowest point starts at 2, so impact comes after
// about 0.64 s, near step 32 of 60. The steps that remain supply the stays counted below.
TEST(Contacts, EnterStayExitOnBothObjectsWithPointNormalAndSpeed) {
    Runtime rt;
    Object& ground = static_box(rt, "ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    auto& ground_heard = ground.add<Recorder>();
    RigidBody& b = ball(rt, "ball", {2.0f, 2.5f, 0.0f});
    auto& ball_heard = b.object().add<Recorder>();
    run_steps(rt, 60);

    // Both asserts guard the front() calls that follow. The enter is the first contact either side
    // hears, so front() is the impact record and not a later stay.
    ASSERT_EQ(ball_heard.count("collision_enter:ground"), 1);
    ASSERT_EQ(ground_heard.count("collision_enter:ball"), 1);
    // These refer into the recorders' vectors. Another contact hook may grow a vector and leave
    // them dangling, so they must not be used after the next run_steps.
    const Collision& seen_by_ball = ball_heard.collisions.front();
    const Collision& seen_by_ground = ground_heard.collisions.front();
    EXPECT_EQ(seen_by_ball.collider.get(), ground.get<BoxCollider>());
    EXPECT_EQ(seen_by_ball.own_collider.get(), b.object().get<SphereCollider>());
    // The ground has no RigidBody, so the ball's record carries no body, while the ground's record
    // points to the ball's.
    EXPECT_FALSE(seen_by_ball.body);
    EXPECT_EQ(seen_by_ground.body.get(), &b);
    EXPECT_NEAR(seen_by_ball.normal.y, 1.0f, 1e-3f) << "from the other toward this side";
    EXPECT_NEAR(seen_by_ground.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(seen_by_ball.point.y, 0.0f, 0.05f) << "on the ground's surface";
    // On the ball's surface, which the impact step has sunk a little into the ground.
    EXPECT_NEAR(seen_by_ground.point.y, 0.0f, 0.15f);
    EXPECT_NEAR(seen_by_ball.point.x, 2.0f, 0.01f);
    // A 2 m fall: about √(2 g h) on impact, straight down.
    EXPECT_NEAR(seen_by_ball.relative_speed(), std::sqrt(2.0f * 9.81f * 2.0f), 0.4f);
    EXPECT_LT(seen_by_ball.relative_velocity.y, 0.0f);
    EXPECT_GT(seen_by_ground.relative_velocity.y, 0.0f);
    EXPECT_GT(ball_heard.count("collision_stay:ground"), 20);
    EXPECT_EQ(ball_heard.count("collision_stay:ground"), ground_heard.count("collision_stay:ball"));

    // Lifting the ball by its transform parts the pair at once, and the exit must still arrive
    // once on each side.
    b.transform().set_position({2.0f, 5.0f, 0.0f});
    run_steps(rt, 2);
    EXPECT_EQ(ball_heard.count("collision_exit:ground"), 1);
    EXPECT_EQ(ground_heard.count("collision_exit:ball"), 1);
}

TEST(Contacts, FollowTheLayerMatrixAndNeedADynamicBody) {
    Runtime rt;
    Object& ground = static_box(rt, "ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    ground.set_layer(3);
    auto& heard = ground.add<Recorder>();
    RigidBody& ghost = ball(rt, "ghost", {0.0f, 2.0f, 0.0f});
    ghost.object().set_layer(2);
    // The pair is set as (3, 2) and read back as (2, 3), so the matrix has to hold for both
    // orders.
    world(rt).layers().set_collides(3, 2, false);
    EXPECT_FALSE(world(rt).layers().collides(2, 3));
    RigidBody& solid = ball(rt, "solid", {4.0f, 2.0f, 0.0f});
    RigidBody& resting = crate(rt, "kinematic", {8.0f, 0.5f, 0.0f});
    resting.set_kinematic(true);
    run_steps(rt, 75);
    // In 75 steps, or 1.5 s, free fall covers about 11 m, so a ghost that nothing stops is far
    // below -2.
    EXPECT_LT(ghost.transform().position().y, -2.0f) << "layers 2 and 3 pass through each other";
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(heard.count("collision_enter:solid"), 1);
    EXPECT_EQ(heard.count("collision_enter:ghost"), 0);
    EXPECT_EQ(heard.count("collision_enter:kinematic"), 0) << "kinematic on static raises nothing";

    // A layer change takes effect at the next step, resting contact or not.
    solid.object().set_layer(2);
    // 40 steps are 0.8 s, enough to fall about 3 m from the resting height of 0.5. A contact that
    // outlived the layer change would hold the ball up.
    run_steps(rt, 40);
    EXPECT_LT(solid.transform().position().y, -1.0f);
    EXPECT_EQ(heard.count("collision_exit:solid"), 1);

    // Hooks of a body's child collider also reach the body's own object.
    Object& root = rt.create_object("root");
    root.transform().set_position({-5.0f, 2.0f, 0.0f});
    // The recorder sits on the root, which has the body but no collider. The ground, on its side,
    // hears the name of the object that owns the collider, "limb".
    auto& root_heard = root.add<Recorder>();
    root.add<RigidBody>();
    rt.create_object("limb", &root).add<SphereCollider>();
    run_steps(rt, 75);
    EXPECT_EQ(root_heard.count("collision_enter:ground"), 1);
    EXPECT_EQ(heard.count("collision_enter:limb"), 1);
}
