// The melee faction brain frame by frame: sighting, chase on a Recast mesh, reach, the hold
// before chasing, "SPEED" easing, target choice and the sticky states.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/brain_motion.h"
#include "game/combat/ai/custom_combo_ai_attack_type_1.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/field_of_view.h"
#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/ragdoll_manager.h"
#include "game/flow/player_health.h"
#include "tests/fixtures/creep_scene.h"

using namespace engine;
using State = Custom_Combo_AI_Type_1::State;

namespace {

constexpr double kFrame = 1.0 / 50.0;

float flat_distance(const Vec3& a, const Vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// A level on a flat floor with one creep at the origin and the player at `player_at`. The
// creep's agent is off unless asked for, so distances are exactly those the test sets.
struct Field : ::testing::Test {
    Runtime rt;
    std::unique_ptr<fixtures::AiScene> scene;
    std::unique_ptr<fixtures::Creep> creep;

    void make(GameType type, const Vec3& player_at, bool with_agent = false, bool wall = false) {
        scene = std::make_unique<fixtures::AiScene>(rt, type, wall);
        scene->build_mesh();
        scene->player->transform().set_position(player_at);
        creep = std::make_unique<fixtures::Creep>(
            scene->spawn(Vec3{0.0f}, maths::kIdentity, {.view_cone = false}));
        if (!with_agent) {
            creep->agent->set_enabled(false);
            creep->root->transform().set_position(Vec3{0.0f});
        }
        creep->brain->on_off = true;
    }
    Custom_Combo_AI_Type_1& brain() { return *creep->brain; }
    float speed() const { return creep->animator->get_float("SPEED"); }
};

}  // namespace

// The scene of the whole fight: the creep stands at z = -8 facing the player at z = 8, with a
// low wall between them that blocks the mesh but not sight.
TEST(MeleeCreep, SeesThePlayerChasesRoundTheWallStopsInReachAndStrikesAtTheHitEvent) {
    Runtime rt;
    fixtures::AiScene scene(rt, GameType::Prendak_3D_Shooting_Gun, true);
    scene.build_mesh();
    scene.player->transform().set_position(Vec3{0.0f, 0.0f, 8.0f});
    fixtures::Creep creep = scene.spawn(Vec3{0.0f, 0.0f, -8.0f});
    Custom_Combo_AI_Type_1& brain = *creep.brain;
    ASSERT_TRUE(creep.agent->on_mesh());
    ASSERT_FALSE(brain.on_off);

    // The cone's first scan, 0.2 s in, wakes the brain with an endless chase.
    rt.run_frames(9, kFrame);
    EXPECT_FALSE(brain.on_off);
    rt.run_frames(2, kFrame);
    EXPECT_TRUE(creep.view->find_target());
    ASSERT_EQ(creep.view->visibleTargets.size(), 1u);
    EXPECT_EQ(creep.view->visibleTargets[0].get(), scene.player);
    EXPECT_TRUE(brain.on_off);
    EXPECT_EQ(brain.chase_distance, std::numeric_limits<float>::infinity());

    // It holds for a second before it chases.
    rt.run_for(0.9, kFrame);
    EXPECT_EQ(brain.currentState, State::Stopped);
    EXPECT_FALSE(creep.agent->has_path());

    Vec3 last = creep.root->transform().position();
    bool hit = false;
    float previous_time = 0.0f;
    std::string previous_state;
    for (int frame = 0; frame < 50 * 20 && !hit; ++frame) {
        rt.step(kFrame);
        const Vec3 now = creep.root->transform().position();
        if ((last.z < 0.0f) != (now.z < 0.0f)) {
            EXPECT_GT(std::abs(now.x), 6.0f) << "through the wall";
        }
        last = now;
        const StateView state = creep.animator->current_state(0);
        if (scene.player_health->currentHealth < 100.0f) {
            hit = true;
            // The damage came with the clip's hit event, at half of "Punch1".
            EXPECT_EQ(state.name(), "Punch1");
            EXPECT_EQ(previous_state, "Punch1");
            EXPECT_LE(previous_time, 0.5f);
            EXPECT_GT(state.normalized_time(), 0.5f);
        } else if (state.name() == "Punch1") {
            EXPECT_TRUE(brain.isInStopDistance);
        }
        previous_state = state.name();
        previous_time = state.normalized_time();
    }
    ASSERT_TRUE(hit);
    EXPECT_LE(flat_distance(creep.root->transform().position(), Vec3{0.0f, 0.0f, 8.0f}), 3.0f);
    EXPECT_GT(creep.root->transform().position().z, 0.0f);
    EXPECT_FLOAT_EQ(scene.player_health->currentHealth, 80.0f);
    EXPECT_FLOAT_EQ(scene.hud->currentHealth, 80.0f);
    // It faces the player it strikes.
    const Vec3 to_player = maths::normalize_safe(
        combat_ai::flattened(Vec3{0.0f, 0.0f, 8.0f} - creep.root->transform().position()));
    EXPECT_GT(glm::dot(creep.root->transform().forward(), to_player), 0.95f);
}

// Reach is stop distance plus its buffer (3), chase range 50, both inclusive.
TEST_F(Field, ReachAndChaseRangeIncludeTheirBounds) {
    struct Case {
        float distance;
        bool in_reach;
        bool in_range;
    };
    make(GameType::Prendak_3D_Shooting_Gun, Vec3{0.0f});
    for (const Case c : {Case{3.0f, true, true}, Case{3.01f, false, true}, Case{50.0f, false, true},
                         Case{50.01f, false, false}}) {
        scene->player->transform().set_position(Vec3{c.distance, 0.0f, 0.0f});
        rt.step(kFrame);
        EXPECT_EQ(brain().isInStopDistance, c.in_reach) << c.distance;
        EXPECT_EQ(brain().isInChasingDistance, c.in_range) << c.distance;
        EXPECT_FLOAT_EQ(brain().distanceToTarget, c.distance);
    }
    // A gun hit lets it chase from any distance.
    scene->player->transform().set_position(Vec3{0.0f, 0.0f, 5000.0f});
    brain().on_get_hit();
    rt.step(kFrame);
    EXPECT_TRUE(brain().isInChasingDistance);
}

// Stopped holds for blendDelay before Chasing, and every return to reach starts the hold again.
TEST_F(Field, HoldsASecondBeforeEachChase) {
    make(GameType::Prendak_3D_Shooting_Gun, Vec3{10.0f, 0.0f, 0.0f});
    rt.run_for(0.96, kFrame);
    EXPECT_EQ(brain().currentState, State::Stopped);
    EXPECT_FALSE(brain().isChasing);
    rt.run_for(0.1, kFrame);
    EXPECT_EQ(brain().currentState, State::Chasing);
    EXPECT_TRUE(brain().isChasing);

    scene->player->transform().set_position(Vec3{2.0f, 0.0f, 0.0f});
    rt.step(kFrame);
    EXPECT_EQ(brain().currentState, State::Stopped);
    EXPECT_FLOAT_EQ(brain().blend_timer, static_cast<float>(kFrame));
    scene->player->transform().set_position(Vec3{10.0f, 0.0f, 0.0f});
    rt.run_for(0.9, kFrame);
    EXPECT_EQ(brain().currentState, State::Stopped);
    rt.run_for(0.16, kFrame);
    EXPECT_EQ(brain().currentState, State::Chasing);
}

TEST_F(Field, EasesSpeedByTheFractionOfEightTimesTheFrame) {
    make(GameType::Prendak_3D_Shooting_Gun, Vec3{10.0f, 0.0f, 0.0f});
    rt.run_for(1.1, kFrame);
    ASSERT_EQ(brain().currentState, State::Chasing);
    creep->animator->set_float("SPEED", 0.0f);
    rt.step(kFrame);
    EXPECT_FLOAT_EQ(speed(), 0.16f);
    rt.step(kFrame);
    EXPECT_FLOAT_EQ(speed(), 0.16f + 0.84f * 0.16f);
    // A long frame lands on the target.
    rt.step(0.2);
    EXPECT_FLOAT_EQ(speed(), 1.0f);
}

// Outside the shooter there is no target of its own: it halts and the walk eases out.
TEST_F(Field, FindsNoTargetOutsideTheShooter) {
    make(GameType::Velmora_Quillet, Vec3{2.0f, 0.0f, 0.0f}, true);
    creep->animator->set_float("SPEED", 1.0f);
    rt.step(kFrame);
    EXPECT_FALSE(brain().target_Opponent);
    EXPECT_TRUE(brain().no_opponent);
    EXPECT_TRUE(creep->agent->stopped());
    // Out of range, without a path and in the halt: three easings in the one step.
    EXPECT_FLOAT_EQ(speed(), 0.84f * 0.84f * 0.84f);
}

TEST_F(Field, NeverListsAPlayerOfItsOwnFaction) {
    make(GameType::Prendak_3D_Shooting_Gun, Vec3{2.0f, 0.0f, 0.0f});
    scene->player_tag->factionID = creep->tag->factionID;
    rt.run_frames(3, kFrame);
    EXPECT_TRUE(brain().foundTarget.empty());
    EXPECT_FALSE(brain().target_Opponent);
}

// A dead player is ignored, once in the list however long it lies; a player brought back by
// any path is a target again, and the halted agent walks again.
TEST_F(Field, IgnoresTheDeadPlayerUntilItLivesAgainAndThenWalksAgain) {
    make(GameType::Prendak_3D_Shooting_Gun, Vec3{10.0f, 0.0f, 0.0f}, true);
    rt.run_for(0.5, kFrame);
    ASSERT_EQ(brain().target_Opponent.get(), scene->player);

    scene->player_health->isDead = true;
    rt.run_frames(20, kFrame);
    EXPECT_FALSE(brain().target_Opponent);
    EXPECT_EQ(brain().ignoreList.size(), 1u);
    EXPECT_TRUE(creep->agent->stopped());

    scene->player_health->isDead = false;
    rt.run_for(1.2, kFrame);
    EXPECT_EQ(brain().target_Opponent.get(), scene->player);
    EXPECT_TRUE(brain().ignoreList.empty());
    EXPECT_FALSE(creep->agent->stopped());
    EXPECT_TRUE(creep->agent->has_path());
}

TEST_F(Field, LockOnLetsGoOfADeadPlayer) {
    make(GameType::Prendak_3D_Shooting_Gun, Vec3{10.0f, 0.0f, 0.0f});
    brain().lockOntoTarget = true;
    rt.step(kFrame);
    ASSERT_EQ(brain().lockedTarget.get(), scene->player);
    scene->player_health->isDead = true;
    rt.step(kFrame);
    EXPECT_FALSE(brain().lockedTarget);
    EXPECT_TRUE(brain().no_opponent);
}

TEST_F(Field, AWarningForACandidateWithoutPlayerHealth) {
    make(GameType::Prendak_3D_Shooting_Gun, Vec3{10.0f, 0.0f, 0.0f});
    LogCapture log;
    rt.destroy(*scene->player_health);
    rt.step(kFrame);
    rt.step(kFrame);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "component is missing on Player"));
    EXPECT_FALSE(brain().target_Opponent);
}

// Pool reuse clears what it saw; the switch, the state and its timer are the spawner's business.
TEST_F(Field, ResetForgetsTheFightButKeepsSwitchStateAndTimer) {
    make(GameType::Prendak_3D_Shooting_Gun, Vec3{10.0f, 0.0f, 0.0f}, true);
    rt.step(kFrame);
    brain().on_get_hit();
    rt.run_for(1.3, kFrame);
    scene->player_health->isDead = true;
    rt.step(kFrame);
    ASSERT_FALSE(brain().ignoreList.empty());
    ASSERT_TRUE(creep->agent->stopped());
    const State state = brain().currentState;
    const float timer = brain().blend_timer;
    LogCapture log;

    brain().reset();
    EXPECT_TRUE(log.contains("reset"));
    EXPECT_TRUE(brain().on_off);
    EXPECT_EQ(brain().currentState, state);
    EXPECT_FLOAT_EQ(brain().blend_timer, timer);
    EXPECT_FLOAT_EQ(brain().chase_distance, 50.0f);
    EXPECT_TRUE(brain().ignoreList.empty());
    EXPECT_TRUE(brain().foundTarget.empty());
    EXPECT_FALSE(brain().target_Opponent);
    EXPECT_TRUE(brain().no_opponent);
    EXPECT_EQ(brain().distanceToTarget, std::numeric_limits<float>::max());
    EXPECT_FALSE(creep->agent->stopped());
    EXPECT_FALSE(creep->agent->has_path());
    EXPECT_EQ(creep->animator->current_state(0).name(), "BLEND_TREE");
}

TEST_F(Field, AggroNeedsItsSwitchesAndALivingBrain) {
    make(GameType::Prendak_3D_Shooting_Gun, Vec3{10.0f, 0.0f, 0.0f});
    brain().on_off = false;
    brain().enable_ai_when_get_hit = false;
    brain().on_get_hit();
    EXPECT_FALSE(brain().on_off);
    brain().enable_ai_when_get_hit = true;
    brain().is_dead = true;
    brain().on_get_hit();
    EXPECT_FALSE(brain().on_off);
    brain().is_dead = false;
    brain().on_get_hit();
    EXPECT_TRUE(brain().on_off);
    EXPECT_EQ(brain().chase_distance, std::numeric_limits<float>::infinity());
}

// The debug keys stop the brain with a deceleration that clears the path at the end, and
// resume it.
TEST_F(Field, TestKeysStopAndResumeTheBrain) {
    make(GameType::Prendak_3D_Shooting_Gun, Vec3{10.0f, 0.0f, 0.0f}, true);
    brain().enable_debugg_model = true;
    rt.run_for(1.6, kFrame);
    ASSERT_TRUE(creep->agent->has_path());
    ASSERT_GT(speed(), 0.5f);
    InputState::of(rt).feed().tap(Key::S);
    rt.step(kFrame);
    EXPECT_FALSE(brain().on_off);
    EXPECT_TRUE(brain().stopMoveCoroutine.running());
    rt.run_for(1.0, kFrame);
    EXPECT_LT(speed(), 0.01f);
    EXPECT_FALSE(brain().stopMoveCoroutine.running());
    EXPECT_FALSE(creep->agent->has_path());

    InputState::of(rt).feed().tap(Key::E);
    rt.step(kFrame);
    EXPECT_TRUE(brain().on_off);
}

// A hero's revive brings it back and lets every brain target the fallen again.
TEST(MeleeRevive, APlayerRoleRevivesAndClearsEveryIgnoreList) {
    Runtime rt;
    fixtures::AiScene scene(rt, GameType::Prendak_3D_Shooting_Gun);
    scene.build_mesh();
    fixtures::Creep creep = scene.spawn(Vec3{0.0f});
    fixtures::Creep hero = scene.spawn(Vec3{5.0f, 0.0f, 0.0f});
    hero.tag->roletype = Info_TAG::role::Player;
    auto& hero_health = hero.root->add<AI_Health>();
    hero.brain->self_aI_Health = &hero_health;
    creep.brain->ignoreList.emplace_back(scene.player);
    hero.brain->ignoreList.emplace_back(scene.player);
    hero.ragdoll->ActivateRagdoll();
    hero.animator->set_enabled(false);
    hero.agent->set_enabled(false);
    scene.hud->maxHealth = 100.0f;

    creep.brain->revive();
    EXPECT_FALSE(creep.brain->on_off) << "an enemy does not revive";
    EXPECT_EQ(creep.brain->ignoreList.size(), 1u);

    hero.brain->revive();
    EXPECT_TRUE(hero.brain->on_off);
    EXPECT_TRUE(creep.brain->ignoreList.empty());
    EXPECT_TRUE(hero.brain->ignoreList.empty());
    EXPECT_FLOAT_EQ(hero_health.currentHealth, 100.0f);
    EXPECT_TRUE(hero.animator->enabled());
    EXPECT_TRUE(hero.agent->enabled());
    EXPECT_TRUE(hero.hips->get<RigidBody>()->is_kinematic());
    EXPECT_FLOAT_EQ(scene.hud->currentHealth, 100.0f);
}

// Without a view cone the brain still keeps its range for reset.
TEST(MeleeBrainStart, WithoutAViewConeItKeepsItsChaseRange) {
    Runtime rt;
    fixtures::AiScene scene(rt, GameType::Prendak_3D_Shooting_Gun);
    fixtures::Creep creep = scene.spawn(Vec3{0.0f}, maths::kIdentity, {.view_cone = false});
    creep.brain->chase_distance = 30.0f;
    rt.step(kFrame);
    creep.brain->on_get_hit();
    creep.brain->reset();
    EXPECT_FLOAT_EQ(creep.brain->chase_distance, 30.0f);
}
