// The ranged creep: when it stands to shoot, the action's timeline, what a shot hits, and the
// brain's resets.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_range_ai_attack_type_1.h"
#include "game/combat/ai/custom_range_ai_type_1.h"
#include "game/combat/ai/field_of_view.h"
#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"
#include "game/combat/ai/info_tag.h"
#include "game/core/pool/return_to_pooler_after_time.h"
#include "game/flow/player_health.h"
#include "tests/fixtures/creep_scene.h"
#include "tests/fixtures/ranged_scene.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 50.0;

std::vector<Return_to_pooler_after_time*> impacts(Runtime& rt) {
    return rt.find_all<Return_to_pooler_after_time>();
}

// A shooter level with one ranged creep at the origin facing +z and the player at `player_at`.
// The creep's agent is off unless asked for, so distances are exactly those the test sets.
struct Range {
    Runtime rt;
    std::unique_ptr<fixtures::AiScene> scene;
    std::unique_ptr<fixtures::Ranged> creep;

    void make(const Vec3& player_at, const Vec3& creep_at = Vec3{0.0f}, bool wall = false, bool agent = false,
              bool pool = true) {
        scene = std::make_unique<fixtures::AiScene>(rt, GameType::Prendak_3D_Shooting_Gun, wall);
        fixtures::add_impact_pool(rt, pool);
        scene->build_mesh();
        scene->player->transform().set_position(player_at);
        creep = std::make_unique<fixtures::Ranged>(fixtures::spawn_ranged(*scene, creep_at));
        if (!agent) {
            creep->agent->set_enabled(false);
            creep->root->transform().set_position(creep_at);
        }
        creep->brain->on_off = true;
    }
    Custom_Range_AI_Type_1& brain() { return *creep->brain; }
    Custom_Range_AI_Attack_Type_1& attack() { return *creep->attack; }
};

}  // namespace

// Shooting distance is 20 + the buffer 1, inclusive; beyond it, or unseen, the creep chases.
TEST(RangedBrain, StandsToShootOnlyWithinShootingDistanceAndInSight) {
    struct Case {
        float distance;
        bool seen;
        bool shoots;
    };
    for (const Case c : {Case{21.0f, true, true}, Case{21.5f, true, false}, Case{10.0f, false, false}}) {
        SCOPED_TRACE(c.distance);
        Range r;
        r.make(Vec3{0.0f, 0.0f, c.distance});
        if (!c.seen) r.creep->view->set_enabled(false);
        LogCapture log;
        r.rt.run_for(0.5, kFrame);
        EXPECT_EQ(r.creep->view->find_target(), c.seen);
        EXPECT_EQ(r.brain().ai_start_handle_range_action, c.shoots);
        EXPECT_EQ(log.contains("find aa a"), c.shoots);
        EXPECT_EQ(r.attack().is_on_action, c.shoots);
        EXPECT_EQ(r.brain().isChasing, !c.shoots);
        EXPECT_EQ(r.brain().currentState,
                  c.shoots ? Custom_Range_AI_Type_1::State::Stopped : Custom_Range_AI_Type_1::State::Chasing);
    }
}

// Three shots two seconds apart after a one-second aim, then five seconds before the next action.
TEST(RangedBrain, ABurstOfThreeAndTheWaitBeforeTheNextAction) {
    Range r;
    r.make(Vec3{0.0f, 0.0f, 10.0f});
    r.attack().fire_each_action = 3;
    r.attack().damage = 10.0f;
    std::vector<double> shots;
    std::vector<double> actions;
    float health = 0.0f;
    bool was_on = false;
    r.rt.step(kFrame);
    health = r.scene->player_health->currentHealth;
    ASSERT_FLOAT_EQ(health, 100.0f);
    while (r.rt.time() < 12.5) {
        r.rt.step(kFrame);
        if (r.attack().is_on_action && !was_on) actions.push_back(r.rt.time());
        was_on = r.attack().is_on_action;
        if (r.scene->player_health->currentHealth < health) {
            shots.push_back(r.rt.time());
            health = r.scene->player_health->currentHealth;
        }
        if (!shots.empty() && shots.size() < 3) {
            EXPECT_TRUE(r.brain().ai_start_handle_range_action);
        }
    }
    ASSERT_EQ(actions.size(), 2u);
    ASSERT_EQ(shots.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(shots[i] - actions[0], 1.0 + 2.0 * i, kFrame * 1.5) << i;
    EXPECT_NEAR(actions[1] - shots[2], 5.0, kFrame * 3.5);
    EXPECT_NEAR(shots[3] - actions[1], 1.0, kFrame * 1.5);
    EXPECT_FLOAT_EQ(r.scene->player_health->currentHealth, 60.0f);
    EXPECT_FLOAT_EQ(r.scene->hud->currentHealth, 60.0f);
}

// A wall nearer than the player takes the shot; with nothing in between the player does.
TEST(RangedBrain, AShotHitsTheWallOrThePlayerAndOnlyThePlayerIsHurt) {
    struct Case {
        bool wall;
        float impact_z;
        float health;
    };
    for (const Case c : {Case{true, -0.25f, 100.0f}, Case{false, 7.5f, 80.0f}}) {
        SCOPED_TRACE(c.wall);
        Range r;
        r.make(Vec3{0.0f, 0.0f, 8.0f}, Vec3{0.0f, 0.0f, -8.0f}, c.wall);
        r.rt.run_for(1.5, kFrame);
        ASSERT_TRUE(r.attack().waiting_next_action);
        std::vector<Return_to_pooler_after_time*> placed;
        for (Return_to_pooler_after_time* i : impacts(r.rt))
            if (i->start_) placed.push_back(i);
        ASSERT_EQ(placed.size(), 1u);
        const Transform& at = placed[0]->transform();
        EXPECT_NEAR(at.position().z, c.impact_z, 0.01f);
        EXPECT_NEAR(at.position().x, 0.0f, 0.01f);
        // The impact faces out of the surface it met, back toward the r.creep.
        EXPECT_LT(at.forward().z, -0.99f);
        EXPECT_FLOAT_EQ(r.scene->player_health->currentHealth, c.health);
        EXPECT_FLOAT_EQ(r.scene->hud->currentHealth, c.health);
    }
}

TEST(RangedBrain, WithoutAnImpactPoolTheShotStillDealsItsDamage) {
    Range r;
    r.make(Vec3{0.0f, 0.0f, 8.0f}, Vec3{0.0f}, false, false, false);
    r.rt.run_for(1.3, kFrame);
    EXPECT_TRUE(impacts(r.rt).empty());
    EXPECT_FLOAT_EQ(r.scene->player_health->currentHealth, 80.0f);
}

// The spread stays within its range per axis: at 10 m a 0.5 spread never leaves a 1 m wide body.
TEST(RangedBrain, SpreadShotsLandOnTheBodyTheyAimAt) {
    Range r;
    r.make(Vec3{0.0f, 0.0f, 10.0f});
    r.attack().randomOffsetRange = 0.5f;
    r.attack().fire_each_action = 5;
    r.attack().attackInterval = 0.1f;
    r.attack().damage = 1.0f;
    r.attack().defaultOffset = Vec3{0.0f, 1.0f, 0.0f};
    r.rt.run_for(1.8, kFrame);
    EXPECT_FLOAT_EQ(r.scene->player_health->currentHealth, 95.0f);
}

// A gun hit far outside its chase range wakes it for a chase from any distance.
TEST(RangedBrain, AGunHitOutsideChaseRangeWakesItToChase) {
    Range r;
    r.make(Vec3{0.0f, 0.0f, 15.0f}, Vec3{0.0f, 0.0f, -15.0f}, false, true);
    r.brain().on_off = false;
    r.brain().chase_distance = 20.0f;
    r.creep->view->set_enabled(false);
    r.rt.run_for(0.3, kFrame);
    EXPECT_FALSE(r.brain().isChasing);
    r.brain().on_get_hit();
    EXPECT_TRUE(r.brain().on_off);
    EXPECT_EQ(r.brain().chase_distance, std::numeric_limits<float>::infinity());
    r.rt.run_for(1.0, kFrame);
    EXPECT_TRUE(r.brain().isChasing);
    EXPECT_TRUE(r.creep->agent->has_path());
    EXPECT_GT(r.creep->root->transform().position().z, -14.5f);
}

// Death stops the burst midway; the pooled reuse must be able to shoot again.
TEST(RangedBrain, ACreepKilledWhileAimingShootsAgainAfterItsPoolReset) {
    Range r;
    r.make(Vec3{0.0f, 0.0f, 10.0f});
    r.rt.run_for(0.5, kFrame);
    ASSERT_TRUE(r.attack().isInAimState);
    r.creep->health->applyDamage(1000.0f);
    ASSERT_TRUE(r.creep->health->isDead);
    EXPECT_FALSE(r.attack().firesCoroutine.running());
    r.rt.run_for(1.0, kFrame);
    EXPECT_FLOAT_EQ(r.scene->player_health->currentHealth, 100.0f);

    r.creep->health->init_ai_health();
    r.brain().reset();
    EXPECT_FALSE(r.brain().ai_start_handle_range_action);
    EXPECT_FALSE(r.attack().is_on_action);
    EXPECT_FALSE(r.attack().isInAimState);
    r.creep->animator->set_enabled(true);
    r.creep->view->set_enabled(true);
    r.brain().on_off = true;
    r.rt.run_for(1.5, kFrame);
    EXPECT_FLOAT_EQ(r.scene->player_health->currentHealth, 80.0f);
}

// A reset in the middle of a live action leaves the action alone.
TEST(RangedBrain, ResetLeavesARunningActionAndRestoresTheRange) {
    Range r;
    r.make(Vec3{0.0f, 0.0f, 10.0f});
    r.rt.run_for(0.5, kFrame);
    r.brain().on_get_hit();
    ASSERT_TRUE(r.attack().is_on_action);
    LogCapture log;
    r.brain().reset();
    EXPECT_TRUE(log.contains("reset"));
    EXPECT_TRUE(r.brain().ai_start_handle_range_action);
    EXPECT_TRUE(r.attack().is_on_action);
    EXPECT_FLOAT_EQ(r.brain().chase_distance, 50.0f);
    EXPECT_FALSE(r.brain().target_Opponent);
    EXPECT_EQ(r.creep->animator->current_state(0).name(), "BLEND_TREE");
}

TEST(RangedBrain, TheTestKeysStopAndResumeIt) {
    Range r;
    r.make(Vec3{0.0f, 0.0f, 25.0f});
    r.brain().enable_debugg_model = true;
    r.rt.run_for(0.5, kFrame);
    ASSERT_TRUE(r.brain().isChasing);
    LogCapture log;
    r.brain().stop_ai();
    EXPECT_FALSE(r.brain().on_off);
    EXPECT_TRUE(log.contains("chase2"));
    r.rt.run_for(1.0, kFrame);
    EXPECT_LT(r.creep->animator->get_float("SPEED"), 0.01f);
    r.brain().enable_ai();
    EXPECT_TRUE(r.brain().on_off);
}

// Only a Player-role fighter revives.
TEST(RangedBrain, ReviveActsOnlyForThePlayerRole) {
    Range r;
    r.make(Vec3{0.0f, 0.0f, 25.0f});
    r.brain().on_off = false;
    r.brain().revive();
    EXPECT_FALSE(r.brain().on_off);
    r.creep->tag->roletype = Info_TAG::role::Player;
    r.brain().revive();
    EXPECT_TRUE(r.brain().on_off);
    EXPECT_FALSE(r.brain().isInShootDistance);
}

// On the mesh: it walks up until it is within shooting distance, then stands and shoots.
TEST(RangedBrain, WalksIntoShootingDistanceThenStandsAndShoots) {
    Range r;
    r.make(Vec3{0.0f, 0.0f, 15.0f}, Vec3{0.0f, 0.0f, -15.0f}, false, true);
    float stood_at = -1.0f;
    r.rt.step(kFrame);
    for (int frame = 0; frame < 50 * 10 && r.scene->player_health->currentHealth >= 100.0f; ++frame) {
        r.rt.step(kFrame);
        if (stood_at < 0.0f && r.brain().ai_start_handle_range_action)
            stood_at = glm::distance(r.creep->root->transform().position(), Vec3{0.0f, 0.0f, 15.0f});
    }
    ASSERT_GT(stood_at, 0.0f);
    EXPECT_LE(stood_at, 21.0f);
    EXPECT_GT(stood_at, 19.0f);
    EXPECT_FLOAT_EQ(r.scene->player_health->currentHealth, 80.0f);
    const float now = glm::distance(r.creep->root->transform().position(), Vec3{0.0f, 0.0f, 15.0f});
    EXPECT_GT(now, 17.0f) << "it stood while it aimed";
    EXPECT_GT(r.creep->root->transform().forward().z, 0.95f);
}
