// The navigation agent on Recast-built meshes, frame by frame.

#include "engine/nav/nav_agent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/nav/nav_world.h"
#include "tests/engine/nav/nav_test_support.h"

namespace {

using engine::NavAgent;
using engine::NavPath;
using engine::NavPathStatus;
using engine::NavWorld;
using engine::Runtime;
using engine::Vec3;

// Sixty frames make a second, so counts written as 60 * n run for n seconds.
constexpr double kFrame = 1.0 / 60.0;

// Leaves height out, because the mesh may lie slightly off the floor (the tests allow 0.1), far
// more than the tolerances used across the ground.
float flat_distance(const Vec3& a, const Vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// A launch with a mesh built from the given surfaces.
struct NavScene {
    // The runtime has to be declared before the world, which is fetched from it.
    Runtime rt;
    NavWorld& world = rt.system<NavWorld>();
};

// The surfaces are added before the rebuild so that they are in the mesh when a test places its
// agent. The check is an EXPECT because a fatal assertion returns from the function, which does
// not compile in a constructor.
struct WallScene : NavScene {
    WallScene() {
        navtest::plane_with_wall_objects(rt);
        EXPECT_TRUE(world.rebuild());
    }
};

// Two floors form an L: one covers x 0 to 4 and z 0 to 16, the other x 0 to 20 and z 16 to 20.
// They meet along z = 16, which puts the inner corner at (4, 16).
struct BendScene : NavScene {
    BendScene() {
        navtest::floor_object(rt, Vec3{2.0f, 0.0f, 8.0f}, Vec3{4.0f, 0.0f, 16.0f});
        navtest::floor_object(rt, Vec3{10.0f, 0.0f, 18.0f}, Vec3{20.0f, 0.0f, 4.0f});
        EXPECT_TRUE(world.rebuild());
    }
};

TEST(NavAgentMove, WalksRoundTheWallAndKeepsThePathOnArrival) {
    WallScene s;
    NavAgent& agent = navtest::agent_at(s.rt, Vec3{0.0f, 0.0f, -5.0f});
    ASSERT_TRUE(agent.on_mesh());
    EXPECT_FALSE(agent.has_path());

    const Vec3 goal{0.0f, 0.0f, 5.0f};
    ASSERT_TRUE(agent.set_destination(goal));
    EXPECT_TRUE(agent.has_path());
    // The plan is ready when set_destination returns, so no step is needed before reading the
    // path.
    EXPECT_FALSE(agent.path_pending());
    EXPECT_EQ(agent.path_status(), NavPathStatus::Complete);
    EXPECT_NEAR(flat_distance(agent.destination(), goal), 0.0f, 1e-3f);

    Vec3 last = agent.transform().position();
    for (int frame = 0; frame < 60 * 10; ++frame) {
        s.rt.step(kFrame);
        const Vec3 now = agent.transform().position();
        // The wall lies along z = 0, so a change of sign in z means the agent passed its line
        // during this frame. That is allowed only beyond 6 units to either side, past the wall's
        // ends.
        const bool crossed = (last.z < 0.0f) != (now.z < 0.0f);
        if (crossed) {
            EXPECT_GT(std::abs(now.x), 6.0f) << "through the wall at frame " << frame;
        }
        EXPECT_LE(glm::length(agent.velocity()), agent.speed() + 1e-3f);
        last = now;
    }
    EXPECT_LT(flat_distance(agent.transform().position(), goal), 0.01f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.1f);
    // Arriving does not clear the path. Code that waits for arrival has to look at the remaining
    // distance, not at has_path.
    EXPECT_TRUE(agent.has_path());
    EXPECT_NEAR(agent.remaining_distance(), 0.0f, 0.01f);
    EXPECT_EQ(agent.velocity(), Vec3{0.0f});
}

TEST(NavAgentMove, AcceleratesToItsSpeedAndBrakesAtTheStoppingDistance) {
    WallScene s;
    NavAgent& agent = navtest::agent_at(s.rt, Vec3{-8.0f, 0.0f, -5.0f});
    agent.set_speed(4.0f);
    agent.set_acceleration(10.0f);
    agent.set_stopping_distance(2.0f);
    // Start and goal share z = -5, so the way is a straight 16 units that never meets the wall.
    ASSERT_TRUE(agent.set_destination(Vec3{8.0f, 0.0f, -5.0f}));

    s.rt.step(0.1);
    // One step of 0.1 at acceleration 10 gives speed 1, while the desired velocity already shows
    // the full 4. Full speed takes 0.4 seconds, well within the next ten steps.
    EXPECT_NEAR(glm::length(agent.velocity()), 1.0f, 1e-3f);
    EXPECT_NEAR(agent.desired_velocity().x, 4.0f, 1e-3f);
    s.rt.run_frames(10, 0.1);
    EXPECT_NEAR(glm::length(agent.velocity()), 4.0f, 1e-3f);

    float previous = agent.remaining_distance();
    for (int frame = 0; frame < 300; ++frame) {
        s.rt.step(kFrame);
        const float remaining = agent.remaining_distance();
        // The distance left may only shrink, and must never fall below 2, so overshooting and
        // walking back would fail here as well.
        EXPECT_LE(remaining, previous + 1e-4f);
        EXPECT_GE(remaining, 2.0f - 1e-3f) << "past the stopping distance at frame " << frame;
        previous = remaining;
    }
    EXPECT_NEAR(agent.remaining_distance(), 2.0f, 0.01f);
    EXPECT_EQ(agent.velocity(), Vec3{0.0f});
    EXPECT_TRUE(agent.has_path());

    // Without braking it reaches the stopping distance at full speed.
    WallScene t;
    NavAgent& rush = navtest::agent_at(t.rt, Vec3{-8.0f, 0.0f, -5.0f});
    rush.set_auto_braking(false);
    rush.set_stopping_distance(2.0f);
    ASSERT_TRUE(rush.set_destination(Vec3{8.0f, 0.0f, -5.0f}));
    float top_speed_near_end = 0.0f;
    // The frame limit keeps the loop from running forever if the agent never gets close.
    for (int frame = 0; frame < 600 && rush.remaining_distance() > 2.01f; ++frame) {
        t.rt.step(kFrame);
        // Zero means that no sample has been taken yet, so only the first speed seen within 2.5
        // units of the goal is kept. A braking agent would already have slowed down there.
        if (top_speed_near_end == 0.0f && rush.remaining_distance() < 2.5f)
            top_speed_near_end = glm::length(rush.velocity());
    }
    EXPECT_NEAR(top_speed_near_end, rush.speed(), 0.05f);
    EXPECT_NEAR(rush.remaining_distance(), 2.0f, 0.01f);
}

TEST(NavAgentMove, SteeringTargetAndRemainingDistanceAlongABend) {
    BendScene s;
    NavAgent& agent = navtest::agent_at(s.rt, Vec3{2.0f, 0.0f, 2.0f});
    const Vec3 goal{18.0f, 0.0f, 18.0f};
    // Without a path the distance left is 0 and the steering target is the agent's own position,
    // so neither needs a has_path check first.
    EXPECT_EQ(agent.remaining_distance(), 0.0f);
    EXPECT_EQ(agent.steering_target(), agent.position());
    ASSERT_TRUE(agent.set_destination(goal));

    // The first corner is at the inner corner of the bend, (4, 16) less the radius margin.
    const Vec3 corner = agent.steering_target();
    EXPECT_GT(corner.x, 3.0f);
    EXPECT_LT(corner.x, 4.0f);
    EXPECT_GT(corner.z, 15.5f);
    EXPECT_LT(corner.z, 17.0f);
    // Whole path, not just to the next corner: at least via the corner straight to the goal.
    const float via_corner = glm::distance(agent.position(), corner) + glm::distance(corner, goal);
    // No route can be shorter than the two straight legs through the corner. The 0.3 on top leaves
    // room for small extra corners round the bend.
    EXPECT_GE(agent.remaining_distance(), via_corner - 1e-3f);
    EXPECT_LT(agent.remaining_distance(), via_corner + 0.3f);
    NavPath path;
    // A path planned separately to the same goal has to be as long as what the agent reports
    // before it has moved.
    ASSERT_TRUE(agent.calculate_path(goal, path));
    EXPECT_NEAR(agent.remaining_distance(), path.length(), 1e-3f);

    // Remaining distance shrinks by what was walked while the corner lies ahead.
    const Vec3 before = agent.position();
    const float remaining_before = agent.remaining_distance();
    s.rt.run_frames(60, kFrame);
    // On a straight leg the distance left falls by exactly the ground covered, so one second of
    // walking can be checked without knowing the speed.
    EXPECT_NEAR(agent.remaining_distance(), remaining_before - glm::distance(before, agent.position()),
                0.01f);
    EXPECT_NEAR(glm::distance(agent.steering_target(), corner), 0.0f, 1e-3f);

    // Past the corner the end is steered for and the rest is a straight line.
    for (int frame = 0; frame < 600 && agent.position().x < 6.0f; ++frame) s.rt.step(kFrame);
    // The loop above can also end on its frame limit, so this makes sure the corner at x = 4
    // really has been passed.
    ASSERT_GE(agent.position().x, 6.0f);
    EXPECT_NEAR(flat_distance(agent.steering_target(), goal), 0.0f, 1e-3f);
    EXPECT_NEAR(agent.remaining_distance(), glm::distance(agent.position(), goal), 0.01f);

    agent.clear_path();
    EXPECT_FALSE(agent.has_path());
    EXPECT_EQ(agent.remaining_distance(), 0.0f);
    EXPECT_EQ(agent.steering_target(), agent.position());
    // With the path gone the destination falls back to the agent's own position as well.
    EXPECT_EQ(agent.destination(), agent.position());
    const Vec3 parked = agent.position();
    s.rt.run_frames(10, kFrame);
    // Exact equality shows that no speed left from the walk carries the agent on.
    EXPECT_EQ(agent.position(), parked);
}

TEST(NavAgentStop, StoppedFlagKeepsThePathThroughANewDestination) {
    WallScene s;
    NavAgent& agent = navtest::agent_at(s.rt, Vec3{-5.0f, 0.0f, -5.0f});
    ASSERT_TRUE(agent.set_destination(Vec3{5.0f, 0.0f, -5.0f}));
    s.rt.run_frames(30, kFrame);
    agent.set_stopped(true);
    const Vec3 held = agent.transform().position();

    const Vec3 other{-5.0f, 0.0f, 5.0f};
    // A new destination is planned while the agent is stopped, but it does not lift the stop.
    ASSERT_TRUE(agent.set_destination(other));
    EXPECT_TRUE(agent.stopped());
    EXPECT_TRUE(agent.has_path());
    EXPECT_NEAR(flat_distance(agent.destination(), other), 0.0f, 1e-3f);
    const float remaining = agent.remaining_distance();
    // The two points are 10 apart in z with the wall between them, so the way round has to be
    // longer than 10.
    EXPECT_GT(remaining, 10.0f);

    s.rt.run_frames(60, kFrame);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_EQ(agent.velocity(), Vec3{0.0f});
    EXPECT_TRUE(agent.has_path());
    EXPECT_FLOAT_EQ(agent.remaining_distance(), remaining);

    // Clearing the flag is enough to set off along the path planned during the stop.
    agent.set_stopped(false);
    s.rt.run_frames(60 * 8, kFrame);
    EXPECT_LT(flat_distance(agent.transform().position(), other), 0.01f);
}

TEST(NavAgentEnable, DisablingDropsThePathAndEnablingPlacesItAtTheTransform) {
    WallScene s;
    NavAgent& agent = navtest::agent_at(s.rt, Vec3{-5.0f, 0.0f, -5.0f});
    ASSERT_TRUE(agent.set_destination(Vec3{5.0f, 0.0f, -5.0f}));
    s.rt.run_frames(10, kFrame);

    agent.set_enabled(false);
    EXPECT_FALSE(agent.has_path());
    EXPECT_FALSE(agent.on_mesh());
    // A disabled agent is off the mesh and has nowhere to plan from, so it refuses a destination.
    EXPECT_FALSE(agent.set_destination(Vec3{5.0f, 0.0f, -5.0f}));
    const Vec3 left_at = agent.transform().position();
    s.rt.run_frames(10, kFrame);
    EXPECT_EQ(agent.transform().position(), left_at);

    // Pooled: deactivated, moved, warped while inactive, then reused.
    agent.set_enabled(true);
    engine::Object& body = agent.object();
    body.set_active(false);
    body.transform().set_position(Vec3{6.0f, 0.3f, 6.0f});
    // Warping works on an inactive object too: it moves the transform and brings the height of 0.5
    // down to the mesh.
    EXPECT_TRUE(agent.warp(Vec3{4.0f, 0.5f, 7.0f}));
    EXPECT_NEAR(body.transform().position().y, 0.0f, 0.1f);
    // Activation places the agent where its transform now is, the warped (4, 7) and not the (6, 6)
    // set by hand before. The path from before the disabling does not come back.
    body.set_active(true);
    ASSERT_TRUE(agent.on_mesh());
    EXPECT_FALSE(agent.has_path());
    EXPECT_NEAR(flat_distance(agent.position(), Vec3{4.0f, 0.0f, 7.0f}), 0.0f, 1e-3f);

    const Vec3 goal{-4.0f, 0.0f, 7.0f};
    ASSERT_TRUE(agent.set_destination(goal));
    // From x = 4 to x = -4 along z = 7 is a straight 8 units.
    EXPECT_NEAR(agent.remaining_distance(), 8.0f, 0.05f);
    s.rt.run_frames(60 * 4, kFrame);
    EXPECT_LT(flat_distance(agent.transform().position(), goal), 0.01f);
}

TEST(NavAgentWarp, MovesOntoTheMeshOrNotAtAll) {
    WallScene s;
    NavAgent& agent = navtest::agent_at(s.rt, Vec3{-5.0f, 0.0f, -5.0f});
    ASSERT_TRUE(agent.set_destination(Vec3{5.0f, 0.0f, -5.0f}));

    ASSERT_TRUE(agent.warp(Vec3{3.0f, 1.0f, 4.0f}));
    EXPECT_FALSE(agent.has_path());
    EXPECT_NEAR(agent.transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.1f);
    // The agent and its transform agree straight after the warp, with no step in between.
    EXPECT_EQ(agent.position(), agent.transform().position());

    ASSERT_TRUE(agent.set_destination(Vec3{-3.0f, 0.0f, 4.0f}));
    const Vec3 at = agent.transform().position();
    // There is no mesh near (40, 40). A refused warp leaves both the position and the current path
    // alone, whereas a successful one drops the path.
    EXPECT_FALSE(agent.warp(Vec3{40.0f, 0.0f, 40.0f}));
    EXPECT_EQ(agent.transform().position(), at);
    EXPECT_TRUE(agent.has_path());
}

TEST(NavAgentPlan, UnreachableAndOffMeshDestinations) {
    NavScene s;
    navtest::floor_object(s.rt, Vec3{0.0f}, Vec3{20.0f, 0.0f, 20.0f});
    // The main floor ends at x = 10 and the island starts at 14, so a gap of 4 separates them.
    navtest::floor_object(s.rt, Vec3{17.0f, 0.0f, 0.0f}, Vec3{6.0f, 0.0f, 6.0f}, "Island");
    ASSERT_TRUE(s.world.rebuild());
    NavAgent& agent = navtest::agent_at(s.rt, Vec3{0.0f});

    // A partial path still counts as success, so the return value alone does not say that the goal
    // can be reached. The destination becomes the closest point the agent can get to, near the
    // floor's edge at 10 less a margin.
    ASSERT_TRUE(agent.set_destination(Vec3{17.0f, 0.0f, 0.0f}));
    EXPECT_EQ(agent.path_status(), NavPathStatus::Partial);
    EXPECT_NEAR(agent.destination().x, 9.4f, 0.25f);
    NavPath path;
    // The result here is also true for a partial path, and complete() tells the two apart.
    EXPECT_TRUE(agent.calculate_path(Vec3{17.0f, 0.0f, 0.0f}, path));
    EXPECT_FALSE(path.complete());

    // Nowhere near the mesh: the plan fails and the old path goes.
    EXPECT_FALSE(agent.set_destination(Vec3{0.0f, 0.0f, 60.0f}));
    EXPECT_FALSE(agent.has_path());
    EXPECT_EQ(agent.path_status(), NavPathStatus::Invalid);
    EXPECT_EQ(agent.destination(), agent.position());
    EXPECT_FALSE(agent.calculate_path(Vec3{0.0f, 0.0f, 60.0f}, path));
}

TEST(NavAgentPlan, ChasingAMovingTargetFollowsItRoundTheWall) {
    WallScene s;
    NavAgent& agent = navtest::agent_at(s.rt, Vec3{0.0f, 0.0f, -5.0f});
    agent.set_speed(2.0f);
    // The target walks along the far side of the wall, a little each frame.
    Vec3 target{-8.0f, 0.0f, 5.0f};
    NavPath fresh;
    for (int frame = 0; frame < 240; ++frame) {
        target.x += 0.05f;
        // The destination is set anew every frame, 240 times in all, while the target covers 0.05
        // * 240 = 12 units, from x = -8 to 4. The agent has to keep making headway through all of
        // this.
        ASSERT_TRUE(agent.set_destination(target));
        ASSERT_NEAR(flat_distance(agent.destination(), target), 0.0f, 1e-3f);
        s.rt.step(kFrame);
    }
    ASSERT_EQ(agent.calculate_path(target, fresh), true);
    // The path kept through all these changes may differ a little from one planned afresh, so 5
    // percent is allowed.
    EXPECT_NEAR(agent.remaining_distance(), fresh.length(), 0.05f * fresh.length());
    s.rt.run_frames(60 * 10, kFrame);
    EXPECT_LT(flat_distance(agent.transform().position(), target), 0.01f);
}

TEST(NavAgentTransform, FollowsOutsideMovesAndLeavesATweenAlone) {
    WallScene s;
    NavAgent& agent = navtest::agent_at(s.rt, Vec3{-5.0f, 0.0f, -5.0f});
    const Vec3 goal{5.0f, 0.0f, -5.0f};
    ASSERT_TRUE(agent.set_destination(goal));
    // Being stopped keeps the agent from walking but not from following its transform.
    agent.set_stopped(true);

    // A tween pushes the stopped body back and up; the agent never writes over it.
    for (int frame = 1; frame <= 20; ++frame) {
        // Over 20 frames this leads to x = -5.4 and a height of 0.2. The exact checks after each
        // step would catch the agent writing its own position back.
        agent.transform().set_position(Vec3{-5.0f - 0.02f * frame, 0.01f * frame, -5.0f});
        s.rt.step(kFrame);
        EXPECT_FLOAT_EQ(agent.transform().position().x, -5.0f - 0.02f * frame);
        EXPECT_FLOAT_EQ(agent.transform().position().y, 0.01f * frame);
    }
    // It picked the body up where the tween left it, on the mesh below.
    EXPECT_NEAR(agent.position().x, -5.4f, 1e-3f);
    // The agent's own position stays on the mesh while the body hangs 0.2 above it, so the two can
    // differ in height.
    EXPECT_NEAR(agent.position().y, 0.0f, 0.1f);
    EXPECT_TRUE(agent.has_path());
    // The path now starts at the moved body: from -5.4 to 5 is 10.4, not the 10 first planned.
    EXPECT_NEAR(agent.remaining_distance(), 10.4f, 0.05f);

    // A teleport by hand while walking: it carries on from there.
    agent.set_stopped(false);
    s.rt.run_frames(5, kFrame);
    // This puts the wall between the agent and its goal. The straight line is about 14.1 units, so
    // a distance above 17 shows that the route was planned again.
    agent.transform().set_position(Vec3{-5.0f, 0.0f, 5.0f});
    s.rt.step(kFrame);
    EXPECT_TRUE(agent.has_path());
    EXPECT_GT(agent.remaining_distance(), 17.0f) << "round the wall from the far side";
    s.rt.run_frames(60 * 10, kFrame);
    EXPECT_LT(flat_distance(agent.transform().position(), goal), 0.01f);
}

TEST(NavAgentTransform, RotationAndTimeScale) {
    WallScene s;
    NavAgent& agent = navtest::agent_at(s.rt, Vec3{-5.0f, 0.0f, -5.0f});
    ASSERT_TRUE(agent.set_destination(Vec3{5.0f, 0.0f, -5.0f}));
    s.rt.run_frames(10, kFrame);
    // Turning is off by default, so walking along +x has not changed the rotation.
    EXPECT_EQ(agent.transform().rotation(), engine::maths::kIdentity) << "bodies are turned by their brains";

    agent.set_update_rotation(true);
    agent.set_angular_speed(90.0f);
    // Half a second at 90 degrees a second turns it 45 degrees, halfway to facing right.
    s.rt.step(0.5);
    EXPECT_NEAR(engine::maths::angle(agent.transform().rotation(), engine::maths::kIdentity), 45.0f, 0.1f);
    // Another full second could turn it 90 degrees more, but it stops once it faces the way it
    // walks.
    s.rt.run_frames(10, 0.1);
    EXPECT_NEAR(engine::maths::angle(agent.transform().rotation(),
                                     engine::maths::look_rotation(engine::maths::kRight)),
                0.0f, 0.1f);

    s.rt.set_time_scale(0.0f);
    const Vec3 frozen = agent.transform().position();
    // With the time scale at 0 the frames still run but pass no game time, so the agent must not
    // move.
    s.rt.run_frames(10, kFrame);
    EXPECT_EQ(agent.transform().position(), frozen);

    // Not moving the transform: the agent walks on by itself.
    s.rt.set_time_scale(1.0f);
    // From here the agent's position and the transform part: the agent gains more than 1 unit in
    // half a second while the body stays exactly where it was. Code using this mode has to move
    // the body itself.
    agent.set_update_position(false);
    s.rt.run_frames(30, kFrame);
    EXPECT_EQ(agent.transform().position(), frozen);
    EXPECT_GT(agent.position().x, frozen.x + 1.0f);
}

}  // namespace
