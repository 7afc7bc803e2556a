// The brawler: whom it fights, when it walks and when it stands and punches, what a punch deals,
// and its revive.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/nav/nav_agent.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_slender_ai_attack_io_type_1.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/ai/info_tag.h"
#include "tests/fixtures/brawl_scene.h"

using namespace engine;

namespace {

// One frame is 0.02 s.
constexpr double kFrame = 1.0 / 50.0;

// Compares addresses, so it finds this very object and not one that merely looks like it.
bool in_list(const std::vector<Ref<Object>>& list, const Object& o) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<Object>& r) { return r.get() == &o; });
}

}  // namespace

// From the origin the candidates are the creep at 5, `near` at 6 and `far` at 8, which makes the
// three in foundAIs. The friendly fighter at 1 and the untagged one at 2 are closer, so picking by
// distance alone would fail here.
TEST(Brawler, FightsTheNearestLiveCharacterTaggedAIOfAnotherFaction) {
    Runtime rt;
    fixtures::BrawlScene scene(rt);
    fixtures::Brawler self = scene.spawn(Vec3{0.0f}, 0);
    fixtures::Brawler friendly = scene.spawn(Vec3{0.0f, 0.0f, 1.0f}, 0);
    fixtures::Brawler untagged = scene.spawn(Vec3{0.0f, 0.0f, 2.0f}, 1);
    untagged.root->set_tag("Untagged");
    Object& creep = scene.creep(Vec3{0.0f, 0.0f, 5.0f}, 1);
    fixtures::Brawler near = scene.spawn(Vec3{0.0f, 0.0f, 6.0f}, 2);
    fixtures::Brawler far = scene.spawn(Vec3{0.0f, 0.0f, 8.0f}, 1);
    Custom_Slender_AI_IO_Type_1& brain = *self.brain;
    brain.on_off = true;
    rt.step(kFrame);
    EXPECT_EQ(brain.closestOpponent.get(), &creep);
    EXPECT_EQ(brain.foundAIs.size(), 3u);

    // A dead creep is dropped in the same frame and the next nearest taken.
    creep.get<AI_Health_Creep>()->isDead = true;
    rt.step(kFrame);
    EXPECT_EQ(brain.closestOpponent.get(), near.root);
    // Only fallen fighters go on the ignore list; a dead creep is passed over without being
    // listed.
    EXPECT_FALSE(in_list(brain.ignoreList, creep));

    // A fallen fighter is remembered as such and never picked.
    near.health->isDead = true;
    rt.step(kFrame);
    EXPECT_EQ(brain.closestOpponent.get(), far.root);
    EXPECT_TRUE(in_list(brain.ignoreList, *near.root));
    // The other brains' choices mirror it: no brawler targets its own side.
    friendly.brain->on_off = true;
    rt.step(kFrame);
    // This brain was off until now and has to find out for itself that the creep and `near` are
    // dead.
    EXPECT_EQ(friendly.brain->closestOpponent.get(), far.root);
}

TEST(Brawler, ALockedOpponentIsKeptUntilItFalls) {
    Runtime rt;
    fixtures::BrawlScene scene(rt);
    fixtures::Brawler self = scene.spawn(Vec3{0.0f}, 0);
    fixtures::Brawler first = scene.spawn(Vec3{0.0f, 0.0f, 8.0f}, 1);
    self.brain->lock_enemy_until_dead = true;
    self.brain->on_off = true;
    rt.step(kFrame);
    ASSERT_EQ(self.brain->closestOpponent.get(), first.root);
    // Spawned only after the lock is on, and closer than the locked opponent, 3 against 8. Without
    // the lock the brain would switch to it.
    fixtures::Brawler nearer = scene.spawn(Vec3{0.0f, 0.0f, 3.0f}, 1);
    rt.run_frames(5, kFrame);
    EXPECT_EQ(self.brain->closestOpponent.get(), first.root);
    first.health->isDead = true;
    rt.step(kFrame);
    EXPECT_EQ(self.brain->closestOpponent.get(), nearer.root);
}

// Reach is stop distance 2 plus the buffer 2, inclusive.
TEST(Brawler, StandsAndPunchesInReachAndWalksFromFurther) {
    struct Case {
        float distance;
        bool in_reach;
    };
    for (const Case c : {Case{4.0f, true}, Case{4.5f, false}}) {
        SCOPED_TRACE(c.distance);
        Runtime rt;
        fixtures::BrawlScene scene(rt);
        // The agent would settle the brawler onto the mesh and blur the bound.
        fixtures::Brawler self = scene.spawn(Vec3{0.0f}, 0, !c.in_reach);
        scene.spawn(Vec3{0.0f, 0.0f, c.distance}, 1);
        scene.build_mesh();
        self.brain->on_off = true;
        // Fifteen frames leave time for the path to be found, the animator to change state and
        // SPEED to build up.
        rt.run_for(0.3, kFrame);
        EXPECT_EQ(self.brain->isInStopDistance, c.in_reach);
        EXPECT_EQ(self.brain->isChasing, !c.in_reach);
        EXPECT_EQ(self.attack->isAttacking, c.in_reach);
        EXPECT_EQ(self.animator->current_state(0).name(), c.in_reach ? "ATTACK" : "BLEND_TREE");
        if (!c.in_reach) {
            EXPECT_TRUE(self.agent->has_path());
            EXPECT_GT(self.animator->get_float("SPEED"), 0.5f);
        }
    }
}

// Health starts at 100, so a plain punch leaves 80 and an exploding one 40. Chances of -1 and 100
// fix the outcome, so the test does not depend on a roll.
TEST(Brawler, APunchDealsTwentyOrSixtyWithTheExplosion) {
    struct Case {
        int32_t chance;
        float health;
        const char* text;
        float scale;
        bool explodes;
    };
    for (const Case c : {Case{-1, 80.0f, "-20", 0.55f, false}, Case{100, 40.0f, "-60", 1.1f, true}}) {
        SCOPED_TRACE(c.text);
        Runtime rt;
        fixtures::BrawlScene scene(rt);
        fixtures::Brawler self = scene.spawn(Vec3{0.0f}, 0);
        // At 10 the opponent is out of reach and self has no agent to walk with, so the only
        // damage is from the direct call below.
        fixtures::Brawler other = scene.spawn(Vec3{0.0f, 0.0f, 10.0f}, 1);
        int explosions = 0;
        // Stands in for the explosion prefab: it counts how often it is built and names the object
        // so that find_object() can fetch it.
        self.attack->explosion = {"Boom", [&](Object& o) {
                                      ++explosions;
                                      o.set_name("Boom");
                                  }};
        self.attack->explosion_chance_punch = c.chance;
        self.brain->on_off = true;
        // The punch goes to closestOpponent, which the brain fills in during a frame.
        rt.step(kFrame);
        ASSERT_EQ(self.brain->closestOpponent.get(), other.root);

        self.attack->on_apply_damage();
        EXPECT_FLOAT_EQ(other.health->currentHealth, c.health);
        EXPECT_EQ(explosions, 0) << "the explosion waits for the end of the frame";
        const auto& spawns = DamageNumbers::of(rt).spawns();
        ASSERT_EQ(spawns.size(), 1u);
        EXPECT_EQ(spawns.back().text, c.text);
        // The number appears 2 above the opponent's root, not at the attacker.
        EXPECT_NEAR(spawns.back().position.y, 2.0f, 1e-5f);
        EXPECT_NEAR(spawns.back().position.z, 10.0f, 1e-5f);
        ASSERT_EQ(DamageNumbers::of(rt).live().size(), 1u);
        EXPECT_FLOAT_EQ(DamageNumbers::of(rt).live().front().scale().x, c.scale);
        // Finishing the frame lets the waiting explosion appear, placed at the attack point.
        rt.step(kFrame);
        EXPECT_EQ(explosions, c.explodes ? 1 : 0);
        if (c.explodes) {
            Object* boom = rt.find_object("Boom");
            ASSERT_NE(boom, nullptr);
            EXPECT_NEAR(boom->transform().position().z, self.attack_point->transform().position().z, 1e-5f);
        }
    }
}

// Two brawlers walk up to each other and trade punches, each landing at the clip's hit event,
// one every attackInterval (and the frame in which the next punch starts).
TEST(Brawler, TwoBrawlersMeetAndTradePunchesEveryTwoSeconds) {
    Runtime rt;
    fixtures::BrawlScene scene(rt);
    fixtures::Brawler a = scene.spawn(Vec3{0.0f, 0.0f, -6.0f}, 0, true);
    fixtures::Brawler b = scene.spawn(Vec3{0.0f, 0.0f, 6.0f}, 1, true);
    scene.build_mesh();
    a.brain->on_off = true;
    b.brain->on_off = true;
    std::vector<double> hits;
    float health = b.health->currentHealth;
    // Holds a's animator state as the last frame left it. A hit lands inside step(), so this is
    // the state the punch was in just before it landed.
    std::string state_before;
    while (rt.time() < 12.0) {
        rt.step(kFrame);
        // A drop in b's health marks a landed hit, timed to the frame.
        if (b.health->currentHealth < health) {
            health = b.health->currentHealth;
            hits.push_back(rt.time());
            EXPECT_EQ(state_before, "ATTACK");
            EXPECT_TRUE(a.brain->isInStopDistance);
        }
        state_before = a.animator->current_state(0).name();
    }
    // Three hits give at least two gaps to measure.
    ASSERT_GE(hits.size(), 3u);
    EXPECT_LE(glm::distance(a.root->transform().position(), b.root->transform().position()), 4.0f);
    // A gap should be 2 s plus one frame, 2.02 s, give or take one and a half frames: 1.99 to 2.05
    // s.
    for (std::size_t i = 1; i < hits.size(); ++i)
        EXPECT_NEAR(hits[i] - hits[i - 1], 2.0 + kFrame, 1.5 * kFrame);
}

TEST(Brawler, WithNothingLeftToFightItHaltsAndStands) {
    Runtime rt;
    fixtures::BrawlScene scene(rt);
    fixtures::Brawler self = scene.spawn(Vec3{0.0f}, 0, true);
    fixtures::Brawler other = scene.spawn(Vec3{0.0f, 0.0f, 10.0f}, 1);
    scene.build_mesh();
    self.brain->on_off = true;
    rt.run_for(0.5, kFrame);
    ASSERT_TRUE(self.brain->isChasing);
    other.health->isDead = true;
    // A full second lets SPEED sink close to zero; it is not expected to drop at once.
    rt.run_for(1.0, kFrame);
    EXPECT_TRUE(self.brain->no_opponent);
    EXPECT_FALSE(self.brain->closestOpponent);
    EXPECT_TRUE(self.agent->stopped());
    EXPECT_FALSE(self.brain->isChasing);
    EXPECT_LT(self.animator->get_float("SPEED"), 0.01f);

    // A new opponent later gets walked to again.
    fixtures::Brawler next = scene.spawn(Vec3{8.0f, 0.0f, 8.0f}, 1);
    rt.run_for(0.3, kFrame);
    EXPECT_EQ(self.brain->closestOpponent.get(), next.root);
    // Halting has to be undone when a target turns up, or the agent would keep its stop and never
    // walk.
    EXPECT_FALSE(self.agent->stopped());
    EXPECT_TRUE(self.brain->isChasing);
}

TEST(Brawler, ReviveBringsAPlayerRoleFighterBackAndClearsTheMeleeBrainsLists) {
    Runtime rt;
    fixtures::BrawlScene scene(rt);
    fixtures::Brawler ally = scene.spawn(Vec3{0.0f}, 0);
    fixtures::Brawler enemy = scene.spawn(Vec3{0.0f, 0.0f, 10.0f}, 1);
    auto& melee = rt.create_object("Melee").add<Custom_Combo_AI_Type_1>();
    // Puts the ally on the list of a brain that takes no other part, to show that revive() reaches
    // beyond the fighter's own components.
    melee.ignoreList.emplace_back(ally.root);
    enemy.brain->on_off = true;
    rt.step(kFrame);
    ASSERT_EQ(enemy.brain->closestOpponent.get(), ally.root);

    // Far more than the 100 health the fighter has, so one call is enough.
    ally.health->takeDamage(1000.0f);
    ASSERT_TRUE(ally.health->isDead);
    rt.step(kFrame);
    EXPECT_TRUE(in_list(enemy.brain->ignoreList, *ally.root));
    EXPECT_FALSE(enemy.brain->closestOpponent);

    {
        // The inner scope ends this capture before the next one starts, so the two revives are
        // checked against separate logs.
        LogCapture log;
        enemy.brain->revive();
        EXPECT_FALSE(log.contains("reset")) << "only the Player role revives";
    }

    LogCapture log;
    ally.brain->revive();
    EXPECT_TRUE(log.contains("reset"));
    // The test never switched the ally's brain on, so this shows revive() leaving it on.
    EXPECT_TRUE(ally.brain->on_off);
    EXPECT_FALSE(ally.brain->is_dead);
    EXPECT_FALSE(ally.health->isDead);
    EXPECT_FLOAT_EQ(ally.health->currentHealth, 100.0f);
    EXPECT_TRUE(ally.animator->enabled());
    EXPECT_TRUE(melee.ignoreList.empty());

    // The enemies fight the revived ally again.
    rt.step(kFrame);
    // The ally was on this brain's ignore list when it died, and being there must no longer keep
    // it from being picked.
    EXPECT_EQ(enemy.brain->closestOpponent.get(), ally.root);
}

// The attack clip lasts 1 s and has to fit an interval of 0.5 s, so it plays at 1 / 0.5 = 2 times
// the speed and then takes 0.5 s. The interval is set before the first frame, after which the
// animator already holds the new speed.
TEST(Brawler, ThePunchIsPacedToTheAttackInterval) {
    Runtime rt;
    fixtures::BrawlScene scene(rt);
    fixtures::Brawler self = scene.spawn(Vec3{0.0f}, 0);
    self.attack->attackInterval = 0.5f;
    LogCapture log;
    rt.step(kFrame);
    EXPECT_FLOAT_EQ(self.attack->original_attack_animation_duration, 1.0f);
    EXPECT_FLOAT_EQ(self.attack->new_attack_states_speed, 2.0f);
    EXPECT_FLOAT_EQ(self.animator->get_float("ATTACK_SPEED"), 2.0f);
    EXPECT_FLOAT_EQ(self.attack->adjust_attack_animation_duration, 0.5f);
}
