// Meshes built by Recast from explicit geometry, and the queries on them.

#include "engine/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/nav/detour_glue.h"
#include "tests/engine/nav/nav_test_support.h"

namespace {

using engine::NavArea;
using engine::NavGeometry;
using engine::NavMesh;
using engine::NavPath;
using engine::NavPathStatus;
using engine::NavSample;
using engine::Vec3;

std::unique_ptr<NavMesh> built(const NavGeometry& g) {
    auto mesh = std::make_unique<NavMesh>();
    EXPECT_TRUE(mesh->build(g, {}));
    return mesh;
}

// Whether the segment a-b passes through the wall of plane_with_wall() (|x| < 6 at z = 0).
bool crosses_wall(const Vec3& a, const Vec3& b) {
    if ((a.z < 0.0f) == (b.z < 0.0f)) return false;
    const float t = a.z / (a.z - b.z);
    return std::abs(a.x + (b.x - a.x) * t) < 6.0f;
}

TEST(NavMeshPath, GoesRoundTheWall) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(navtest::plane_with_wall(), {}));
    EXPECT_GT(mesh.polygon_count(), 0);

    NavPath path;
    ASSERT_EQ(mesh.calculate_path(Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f, 0.0f, 5.0f}, path),
              NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().z, -5.0f, 0.05f);
    EXPECT_NEAR(path.corners.back().z, 5.0f, 0.05f);
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        EXPECT_FALSE(crosses_wall(path.corners[i - 1], path.corners[i])) << "segment " << i;
    // Round the wall's end and back: at least 2 * sqrt(6^2 + 5^2).
    EXPECT_GT(path.length(), 15.6f);
    EXPECT_LT(path.length(), 18.0f);
}

TEST(NavMeshPath, IslandIsOnlyReachedPartially) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(navtest::plane_and_island(), {}));
    const Vec3 on_island{17.0f, 0.0f, 0.0f};

    NavPath path;
    EXPECT_EQ(mesh.calculate_path(Vec3{0.0f}, on_island, path), NavPathStatus::Partial);
    EXPECT_FALSE(path.complete());
    ASSERT_FALSE(path.corners.empty());
    // It ends at the plane's edge, the nearest it can get.
    EXPECT_NEAR(path.corners.back().x, 9.4f, 0.25f);

    EXPECT_EQ(mesh.calculate_path(Vec3{16.0f, 0.0f, 1.0f}, on_island, path), NavPathStatus::Complete);
}

TEST(NavMeshPath, EndsOffTheMeshAreInvalid) {
    const auto mesh = built(navtest::plane_with_wall());
    NavPath path;
    path.status = NavPathStatus::Complete;
    path.corners.assign(3, Vec3{1.0f});
    EXPECT_EQ(mesh->calculate_path(Vec3{0.0f, 0.0f, -5.0f}, Vec3{50.0f, 0.0f, 0.0f}, path),
              NavPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(mesh->calculate_path(Vec3{0.0f, 30.0f, -5.0f}, Vec3{0.0f, 0.0f, 5.0f}, path),
              NavPathStatus::Invalid);
    EXPECT_EQ(path.length(), 0.0f);

    NavMesh empty;
    EXPECT_EQ(empty.calculate_path(Vec3{0.0f}, Vec3{1.0f, 0.0f, 0.0f}, path), NavPathStatus::Invalid);
}

TEST(NavMeshPath, TargetJustBesideTheMeshStillCompletes) {
    const auto mesh = built(navtest::plane_with_wall());
    NavPath path;
    // Against the wall (inside the radius margin) and a metre above the floor, like a body's centre.
    EXPECT_EQ(mesh->calculate_path(Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f, 0.0f, -0.4f}, path),
              NavPathStatus::Complete);
    EXPECT_EQ(mesh->calculate_path(Vec3{0.0f, 0.0f, -5.0f}, Vec3{3.0f, 1.0f, -3.0f}, path),
              NavPathStatus::Complete);
    // Snapped from two metres out, it is only as near as the mesh gets.
    EXPECT_EQ(mesh->calculate_path(Vec3{0.0f, 0.0f, -5.0f}, Vec3{11.5f, 0.0f, -5.0f}, path),
              NavPathStatus::Partial);
}

TEST(NavMeshSample, FindsTheNearestPointWithinTheDistanceOnly) {
    const auto mesh = built(navtest::plane_and_island());
    NavSample hit;

    ASSERT_TRUE(mesh->sample_position(Vec3{3.0f, 0.5f, 2.0f}, 1.0f, hit));
    EXPECT_NEAR(hit.position.x, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.1f);
    EXPECT_NEAR(hit.distance, 0.5f, 0.1f);

    // Midway in the gap, 2.5 m from either edge.
    const Vec3 gap{12.0f, 0.0f, 0.0f};
    EXPECT_FALSE(mesh->sample_position(gap, 2.0f, hit));
    ASSERT_TRUE(mesh->sample_position(gap, 3.0f, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 0.25f);
}

// Detour searches a box of half size d; its corners reach farther than d.
TEST(NavMeshSample, RefusesBoxCornersBeyondTheDistance) {
    const auto mesh = built(navtest::plane_and_island());
    NavSample edge;
    ASSERT_TRUE(mesh->sample_position(Vec3{0.0f, 0.0f, -12.0f}, 5.0f, edge));
    const Vec3 probe = edge.position + Vec3{0.0f, 0.7f, -0.7f};  // 0.99 m from the edge

    // The box of half size 0.8 holds the edge point...
    dtPolyRef ref = 0;
    Vec3 nearest{0.0f};
    const Vec3 box{0.8f};
    ASSERT_TRUE(dtStatusSucceed(
        mesh->detour().query->findNearestPoly(&probe.x, &box.x, &mesh->detour().filter, &ref, &nearest.x)));
    EXPECT_NE(ref, 0u);
    // ...but it is not within 0.8.
    NavSample hit;
    EXPECT_FALSE(mesh->sample_position(probe, 0.8f, hit));
    ASSERT_TRUE(mesh->sample_position(probe, 1.0f, hit));
    EXPECT_NEAR(hit.distance, 0.99f, 0.02f);
}

TEST(NavMeshSample, OddArgumentsFailQuietly) {
    const auto mesh = built(navtest::plane_with_wall());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    NavSample hit;
    EXPECT_FALSE(mesh->sample_position(Vec3{1.0f, 0.0f, 1.0f}, -1.0f, hit));
    EXPECT_FALSE(mesh->sample_position(Vec3{1.0f, 0.0f, 1.0f}, nan, hit));
    EXPECT_FALSE(mesh->sample_position(Vec3{nan, 0.0f, 1.0f}, 5.0f, hit));
    EXPECT_FALSE(mesh->sample_position(Vec3{inf, 0.0f, 1.0f}, 5.0f, hit));
    // No limit: anything on the mesh will do.
    EXPECT_TRUE(mesh->sample_position(Vec3{300.0f, 0.0f, 1.0f}, inf, hit));
    EXPECT_NEAR(hit.position.x, 9.4f, 0.25f);

    NavMesh empty;
    EXPECT_FALSE(empty.sample_position(Vec3{0.0f}, 5.0f, hit));
}

TEST(NavMeshBuild, ObstaclesBlockWithoutBecomingFloor) {
    // A 6 x 6 crate, 1.5 m high: too tall to climb, wide enough that its top would be a floor.
    for (const NavArea area : {NavArea::Walkable, NavArea::Obstacle}) {
        NavGeometry g;
        navtest::add_floor(g, Vec3{0.0f}, Vec3{20.0f, 0.0f, 20.0f});
        g.add_box(Vec3{0.0f, 0.75f, 0.0f}, Vec3{6.0f, 1.5f, 6.0f}, area);
        const auto mesh = built(g);
        NavSample hit;
        EXPECT_EQ(mesh->sample_position(Vec3{0.0f, 1.6f, 0.0f}, 0.5f, hit), area == NavArea::Walkable);
        EXPECT_FALSE(mesh->sample_position(Vec3{0.0f, 0.0f, 0.0f}, 0.5f, hit)) << "under the crate";
        NavPath path;
        EXPECT_EQ(mesh->calculate_path(Vec3{-6.0f, 0.0f, 0.0f}, Vec3{6.0f, 0.0f, 0.0f}, path),
                  NavPathStatus::Complete);
        EXPECT_GT(path.length(), 12.5f) << "goes round the crate";
    }
}

TEST(NavMeshBuild, SlopesAndWindings) {
    struct Case {
        const char* name;
        float slope_degrees;
        float mirror;  // -1 mirrors the ramp in x, which flips its triangles
        bool walkable;
    };
    const Case cases[] = {
        {"gentle", 30.0f, 1.0f, true},
        {"gentle mirrored", 30.0f, -1.0f, true},
        {"steep", 60.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float rise = std::tan(c.slope_degrees * engine::maths::kDeg2Rad) * 8.0f;
        const std::vector<Vec3> verts{
            {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 8.0f}, {8.0f, rise, 8.0f}, {8.0f, rise, 0.0f}};
        const std::vector<int> tris{0, 1, 2, 0, 2, 3};
        NavGeometry g;
        ASSERT_TRUE(g.add_triangles(verts, tris, NavArea::Walkable,
                                    glm::scale(engine::Mat4(1.0f), Vec3{c.mirror, 1.0f, 1.0f})));
        NavMesh mesh;
        engine::LogCapture log;
        EXPECT_EQ(mesh.build(g, {}), c.walkable);
        const Vec3 middle{4.0f * c.mirror, rise * 0.5f, 4.0f};
        NavSample hit;
        EXPECT_EQ(mesh.sample_position(middle, 0.3f, hit), c.walkable);
        if (!c.walkable) {
            EXPECT_TRUE(log.contains("Navigation mesh build failed: nothing is walkable for this agent."));
        }
    }
}

TEST(NavMeshBuild, RefusesBadInputWithALoggedReason) {
    engine::LogCapture log;
    NavGeometry g;
    const std::vector<Vec3> verts{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}};
    EXPECT_FALSE(g.add_triangles(verts, std::vector<int>{0, 1}));
    EXPECT_FALSE(g.add_triangles(verts, std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(g.empty());
    EXPECT_TRUE(log.contains("Walkable geometry refused: 2 indices do not make whole triangles."));
    EXPECT_TRUE(log.contains("Walkable geometry refused: index 3 is outside its 3 vertices."));

    NavMesh mesh;
    EXPECT_FALSE(mesh.build(g, {}));
    EXPECT_TRUE(log.contains("Navigation mesh build failed: there is no walkable geometry."));

    engine::NavBuildSettings zero_cells;
    zero_cells.cell_size = 0.0f;
    EXPECT_FALSE(mesh.build(navtest::plane_with_wall(), zero_cells));
    EXPECT_FALSE(mesh.ready());
}

TEST(NavMeshBuild, AgentSizeShapesTheMesh) {
    // A 1.6 m gap between the wall's end and the plane's edge: a thin agent passes, a broad one not.
    NavGeometry g;
    navtest::add_floor(g, Vec3{0.0f}, Vec3{20.0f, 0.0f, 20.0f});
    navtest::add_wall(g, Vec3{-0.8f, 0.0f, 0.0f}, Vec3{18.4f, 2.0f, 0.5f});
    const Vec3 from{0.0f, 0.0f, -5.0f};
    const Vec3 to{0.0f, 0.0f, 5.0f};
    NavPath path;

    engine::NavBuildSettings thin;
    thin.agent_radius = 0.3f;
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(g, thin));
    EXPECT_EQ(mesh.calculate_path(from, to, path), NavPathStatus::Complete);

    engine::NavBuildSettings broad;
    broad.agent_radius = 0.8f;
    const uint64_t before = mesh.generation();
    ASSERT_TRUE(mesh.build(g, broad));
    EXPECT_GT(mesh.generation(), before);
    EXPECT_EQ(mesh.calculate_path(from, to, path), NavPathStatus::Partial);

    // A low ceiling over the floor keeps out an agent taller than the gap beneath it.
    NavGeometry low;
    navtest::add_floor(low, Vec3{0.0f}, Vec3{10.0f, 0.0f, 10.0f});
    low.add_box(Vec3{0.0f, 1.75f, 0.0f}, Vec3{10.0f, 0.5f, 10.0f}, NavArea::Obstacle);
    NavSample hit;
    engine::NavBuildSettings short_agent;
    short_agent.agent_height = 1.2f;
    ASSERT_TRUE(mesh.build(low, short_agent));
    EXPECT_TRUE(mesh.sample_position(Vec3{0.0f}, 0.2f, hit));
    engine::LogCapture log;
    EXPECT_FALSE(mesh.build(low, {}));
}

}  // namespace
