// Meshes per scene, rebuilds, and agents kept on them.

#include "engine/nav/nav_world.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "tests/engine/nav/nav_test_support.h"

namespace {

using engine::NavAgent;
using engine::NavGeometry;
using engine::NavPath;
using engine::NavPathStatus;
using engine::NavSample;
using engine::NavWorld;
using engine::Runtime;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;

// Each load is followed by one step before anything is checked, and the agent pointer taken in the
// first scene is used through both later swaps.
TEST(NavWorldScenes, LoadedSceneGetsItsMeshAndLosesItOnUnload) {
    Runtime rt;
    rt.scenes().register_scene("Arena", [](Runtime& r) {
        // The second load of Arena runs this again and adds another agent beside the kept-alive
        // one, so the test goes on with its old pointer instead of searching anew.
        navtest::plane_with_wall_objects(r);
        NavAgent& agent = navtest::agent_at(r, Vec3{0.0f, 0.0f, -5.0f});
        // Off the mesh until the scene has loaded and its mesh is built.
        EXPECT_FALSE(agent.on_mesh());
    });
    rt.scenes().register_scene("Menu", [](Runtime& r) { r.create_object("Title"); });
    rt.scenes().load("Arena");
    rt.step(kFrame);

    NavWorld* world = rt.find_system<NavWorld>();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->active_mesh(), nullptr);
    NavAgent* agent = rt.find_first<NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->on_mesh());
    NavPath path;
    EXPECT_EQ(world->calculate_path(Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f, 0.0f, 5.0f}, path),
              NavPathStatus::Complete);

    // A kept-alive agent survives the swap, off the mesh while the new scene has none.
    agent->object().keep_alive();
    // The agent needs a path before the swap, or has_path() being false afterwards would prove
    // nothing.
    ASSERT_TRUE(agent->set_destination(Vec3{0.0f, 0.0f, 5.0f}));
    // Opened only now, so the log holds just what the change to Menu writes.
    engine::LogCapture log;
    rt.scenes().load("Menu");
    rt.step(kFrame);
    EXPECT_EQ(world->active_mesh(), nullptr);
    EXPECT_TRUE(log.empty()) << "a scene without nav geometry is not an error";
    EXPECT_FALSE(agent->on_mesh());
    EXPECT_FALSE(agent->has_path());
    NavSample hit;
    EXPECT_FALSE(world->sample_position(Vec3{0.0f}, 5.0f, hit));
    EXPECT_EQ(world->calculate_path(Vec3{0.0f}, Vec3{1.0f, 0.0f, 0.0f}, path), NavPathStatus::Invalid);

    // Back in a scene with a mesh, it is placed again.
    rt.scenes().load("Arena");
    rt.step(kFrame);
    EXPECT_TRUE(agent->on_mesh());
}

// No frame runs until the direct build near the end, so the agent still stands at z = -5 and each
// change in remaining_distance() comes from a rebuild planning its path again.
TEST(NavWorldRebuild, AgentsKeepTheirDestinationsOnTheNewMesh) {
    Runtime rt;
    NavWorld& world = rt.system<NavWorld>();
    navtest::floor_object(rt, Vec3{0.0f}, Vec3{20.0f, 0.0f, 20.0f});
    ASSERT_TRUE(world.rebuild());
    const uint64_t first = world.active_mesh()->generation();
    NavAgent& agent = navtest::agent_at(rt, Vec3{0.0f, 0.0f, -5.0f});
    ASSERT_TRUE(agent.set_destination(Vec3{0.0f, 0.0f, 5.0f}));
    // Straight ahead from z = -5 to z = 5.
    EXPECT_NEAR(agent.remaining_distance(), 10.0f, 0.01f);

    // A wall goes up between them.
    engine::Object& wall = navtest::wall_object(rt, Vec3{0.0f}, Vec3{12.0f, 2.0f, 0.5f});
    ASSERT_TRUE(world.rebuild());
    EXPECT_GT(world.active_mesh()->generation(), first);
    EXPECT_TRUE(agent.on_mesh());
    EXPECT_TRUE(agent.has_path());
    // The detour goes 6 m sideways and 5 m forward to the wall's end and the same back: 2 *
    // sqrt(61) is about 15.62.
    EXPECT_GT(agent.remaining_distance(), 15.6f);

    // A disabled surface no longer counts.
    wall.get<engine::NavSurface>()->set_enabled(false);
    ASSERT_TRUE(world.rebuild());
    EXPECT_NEAR(agent.remaining_distance(), 10.0f, 0.01f);

    // Built behind the world's back, the mesh's old polygons are gone; the agent notices at
    // its next frame and plans again.
    NavGeometry walled;
    wall.get<engine::NavSurface>()->set_enabled(true);
    // Collects the surfaces of scene 0 as rebuild() would need them. The wall has to be enabled
    // again before this call, or it would be left out and the straight path would stay valid.
    world.gather(0, walled);
    ASSERT_TRUE(world.active_mesh()->build(walled, world.settings()));
    rt.step(kFrame);
    EXPECT_TRUE(agent.has_path());
    // A looser bound than the 15.6 above, which leaves room for what the agent walks during that
    // one step.
    EXPECT_GT(agent.remaining_distance(), 15.0f);
    // 480 frames make 8 simulated seconds, so the agent must average about 2 m/s to finish the
    // detour.
    rt.run_frames(60 * 8, kFrame);
    EXPECT_NEAR(agent.transform().position().z, 5.0f, 0.01f);
}

TEST(NavWorldRebuild, GeometrySignalFeedsTheBuildAndEmptyScenesAreReported) {
    Runtime rt;
    NavWorld& world = rt.system<NavWorld>();
    // Starts at -1 so that the 0 expected below can only have come from the handler.
    int raised_for = -1;
    const engine::Connection feed = world.gathering.connect([&](int scene, NavGeometry& g) {
        raised_for = scene;
        // No object here has a surface, so this floor is all the build gets.
        navtest::add_floor(g, Vec3{0.0f}, Vec3{10.0f, 0.0f, 10.0f});
    });
    ASSERT_TRUE(world.rebuild());
    EXPECT_EQ(raised_for, 0);
    NavSample hit;
    EXPECT_TRUE(world.sample_position(Vec3{2.0f, 0.5f, 2.0f}, 1.0f, hit));

    // A second runtime has no handler connected and no surfaces, so its rebuild finds nothing and
    // must return false with a logged reason.
    engine::Runtime other;
    engine::LogCapture log;
    EXPECT_FALSE(other.system<NavWorld>().rebuild());
    EXPECT_TRUE(log.contains("Navigation mesh not built: scene 0 marks no walkable geometry."));
}

// The agents start at x = -8, -5, -2, 1, 4 and 7 and each heads straight across z = 0. The wall
// spans -6 to 6, so the middle four have to go round it while the outer two pass its ends.
TEST(NavWorldAgents, ManyAgentsComeAndGo) {
    Runtime rt;
    NavWorld& world = rt.system<NavWorld>();
    navtest::plane_with_wall_objects(rt);
    ASSERT_TRUE(world.rebuild());
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        agents.push_back(&navtest::agent_at(rt, Vec3{-8.0f + 3.0f * static_cast<float>(i), 0.0f, -5.0f}));
        ASSERT_TRUE(agents.back()->set_destination(Vec3{-8.0f + 3.0f * static_cast<float>(i), 0.0f, 5.0f}));
    }
    EXPECT_EQ(world.agent_count(), 6u);
    // Out of the middle of the list: the rest must still be moved.
    rt.destroy(agents[1]->object());
    // From here on agents[1] points to a destroyed agent and must not be used, which is why the
    // loop below skips index 1.
    agents[3]->object().set_active(false);
    rt.step(kFrame);
    // Six, less the destroyed one and the inactive one.
    EXPECT_EQ(world.agent_count(), 4u);
    // Taken after the step, so the exact comparison at the end covers the ten seconds in which the
    // others walk.
    const Vec3 parked = agents[3]->transform().position();
    rt.run_frames(60 * 10, kFrame);
    for (int i : {0, 2, 4, 5})
        EXPECT_NEAR(agents[static_cast<std::size_t>(i)]->transform().position().z, 5.0f, 0.01f) << i;
    EXPECT_EQ(agents[3]->transform().position(), parked);
}

}  // namespace
