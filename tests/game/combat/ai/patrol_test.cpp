// The waypoint patrol on Recast meshes: directions, the chain of waypoints, unreachable points,
// and how it stands aside for a chase.

#include "game/combat/ai/patrol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "tests/fixtures/creep_scene.h"

using namespace engine;
using Direction = PatrolData::Direction;

namespace {

constexpr double kFrame = 1.0 / 50.0;

float flat(const Vec3& v) { return glm::length(glm::vec2(v.x, v.z)); }

PatrolData waypoint(Direction direction, float distance, int32_t next, float rest = 0.5f) {
    PatrolData p;
    p.direction = direction;
    p.distance = distance;
    p.next_waypoint_index = next;
    p.arrived_waypoint_rest_time = rest;
    return p;
}

// A patrolling creep (its brain switched off) on the shooter floor, agent stopping short at
// 0.5 m so waypoints are reached.
struct Walk {
    Runtime rt;
    fixtures::AiScene scene{rt, GameType::Prendak_3D_Shooting_Gun};
    std::unique_ptr<fixtures::Creep> creep;

    void make(const Vec3& at, const Quat& facing, std::vector<PatrolData> points, bool mesh = true) {
        if (mesh) scene.build_mesh();
        creep =
            std::make_unique<fixtures::Creep>(scene.spawn(at, facing, {.view_cone = false, .patrol = true}));
        creep->agent->set_stopping_distance(0.5f);
        creep->patrol->patrolPoints = std::move(points);
    }
    Patrol& patrol() { return *creep->patrol; }
};

}  // namespace

TEST(PatrolWaypoint, TakesItsDirectionFromThePresentFacing) {
    Runtime rt;
    Object& o = rt.create_object("Creep");
    o.transform().set_rotation(maths::euler(0.0f, 90.0f, 0.0f));  // facing +x, right is -z
    const float d = std::sqrt(0.5f);
    struct Case {
        Direction direction;
        Vec3 expected;
    };
    for (const Case c :
         {Case{Direction::Forward, {1, 0, 0}}, Case{Direction::Backward, {-1, 0, 0}},
          Case{Direction::Left, {0, 0, 1}}, Case{Direction::Right, {0, 0, -1}},
          Case{Direction::ForwardLeft, {d, 0, d}}, Case{Direction::ForwardRight, {d, 0, -d}},
          Case{Direction::BackwardLeft, {-d, 0, d}}, Case{Direction::BackwardRight, {-d, 0, -d}}}) {
        PatrolData p;
        p.direction = c.direction;
        const Vec3 v = p.direction_from(o.transform());
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << static_cast<int>(c.direction);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << static_cast<int>(c.direction);
        EXPECT_NEAR(v.z, c.expected.z, 1e-5f) << static_cast<int>(c.direction);
    }
}

// 0 -> 1 -> 0 -> 1: forward 5, then back 5 from wherever it faces on arrival; an index past the
// end of the list means the first waypoint.
TEST(PatrolWalk, WalksItsChainAndRestsAtEachWaypoint) {
    Walk w;
    w.make(Vec3{0.0f}, maths::kIdentity,
           {waypoint(Direction::Forward, 5.0f, 1), waypoint(Direction::Backward, 5.0f, 7)});
    std::vector<int32_t> visited;
    Vec3 target{-100.0f};
    for (int frame = 0; frame < 50 * 14; ++frame) {
        const Vec3 stood = w.creep->root->transform().position();
        w.rt.step(kFrame);
        if (w.patrol().currentTargetPosition != target) {
            target = w.patrol().currentTargetPosition;
            visited.push_back(w.patrol().currentPoint);
            // Set 5 m from where it stood, along the way it faced.
            EXPECT_NEAR(flat(target - stood), 5.0f, 0.1f) << "leg " << visited.size();
            EXPECT_NEAR(std::abs(glm::dot(maths::normalize_safe(target - stood),
                                          w.creep->root->transform().forward())),
                        1.0f, 0.02f);
        }
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{0, 1, 0, 1, 0, 1, 0, 1, 0}));
}

// A waypoint on an island: the agent gets as near as the floor allows, rests there and goes on.
TEST(PatrolWalk, AnUnreachableWaypointDoesNotStopThePatrol) {
    Walk w;
    Object& island = w.rt.create_object("Island");
    island.transform().set_position(Vec3{27.0f, 0.0f, 0.0f});
    island.add<NavSurface>().add_box(Vec3{0.0f, -0.1f, 0.0f}, Vec3{6.0f, 0.2f, 6.0f});
    w.make(Vec3{17.0f, 0.0f, 0.0f}, maths::euler(0.0f, 90.0f, 0.0f),
           {waypoint(Direction::Forward, 9.0f, 1), waypoint(Direction::Backward, 5.0f, 0)});
    w.rt.step(kFrame);
    EXPECT_GT(w.patrol().currentTargetPosition.x, 24.0f) << "the nearest mesh point is on the island";
    EXPECT_NE(w.creep->agent->path_status(), NavPathStatus::Complete);
    float furthest = 0.0f;
    bool went_on = false;
    for (int frame = 0; frame < 50 * 3; ++frame) {
        w.rt.step(kFrame);
        furthest = std::max(furthest, w.creep->root->transform().position().x);
        went_on = went_on || w.patrol().currentPoint == 1;
    }
    EXPECT_GT(furthest, 18.5f) << "it walked as near as the floor allows";
    EXPECT_LT(furthest, 20.0f) << "and stayed on the floor";
    EXPECT_TRUE(went_on);
}

TEST(PatrolWalk, WithoutAMeshTheWaypointFallsBackToWhereItStands) {
    Walk w;
    LogCapture log;
    w.make(Vec3{3.0f, 0.0f, 0.0f}, maths::kIdentity, {waypoint(Direction::Forward, 5.0f, 0)}, false);
    w.rt.step(kFrame);
    EXPECT_TRUE(log.contains(LogLevel::Error, "No valid NavMesh position found near target point!"));
    EXPECT_EQ(w.patrol().currentTargetPosition, (Vec3{3.0f, 0.0f, 0.0f}));
}

// A chase suspends the patrol, and the rest at a waypoint starts again afterwards.
TEST(PatrolWalk, StandsAsideWhileTheBrainChases) {
    Walk w;
    w.make(Vec3{0.0f}, maths::kIdentity, {waypoint(Direction::Forward, 1.0f, 0, 3.0f)});
    Custom_Combo_AI_Type_1& brain = *w.creep->brain;
    brain.set_enabled(false);
    w.rt.run_for(2.0, kFrame);
    ASSERT_FALSE(w.patrol().partolling);
    ASSERT_GT(w.patrol().current_rest_time, 0.5f);
    brain.on_off = true;
    brain.isInChasingDistance = true;
    w.rt.step(kFrame);
    EXPECT_FLOAT_EQ(w.patrol().current_rest_time, 0.0f);
    brain.isInChasingDistance = false;
    w.rt.step(kFrame);
    EXPECT_FLOAT_EQ(w.patrol().current_rest_time, static_cast<float>(kFrame));
}

// The switch as the scene made it is kept from creation, so a copy reset by the pool before its
// first frame still patrols.
TEST(PatrolWalk, ResetRestoresTheSceneSwitchEvenBeforeStart) {
    Walk w;
    w.make(Vec3{0.0f}, maths::kIdentity, {waypoint(Direction::Forward, 5.0f, 0)});
    w.patrol().patrol_on_off = false;
    w.patrol().reset();
    EXPECT_TRUE(w.patrol().patrol_on_off);

    w.rt.step(kFrame);
    w.patrol().stop_patrol();
    EXPECT_FALSE(w.patrol().patrol_on_off);
    EXPECT_FALSE(w.creep->agent->has_path());
    w.creep->brain->on_off = true;
    w.creep->brain->isInChasingDistance = false;
    w.patrol().continue_patrol();
    EXPECT_TRUE(w.patrol().patrol_on_off);
    EXPECT_TRUE(w.patrol().partolling);
}
