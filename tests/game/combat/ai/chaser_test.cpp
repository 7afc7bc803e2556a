// The first-person chasers: the walk up to the player and the swing's hit window, the block,
// hits from two attack points, the chase range, hyper armour with its counter attack and
// recovery, backing off, and the variant's rest after its counter attack.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "game/combat/ai/custom_melee_ai_1.h"
#include "game/combat/ai/custom_melee_ai_2.h"
#include "game/player/camera/camera_shaker.h"
#include "game/player/controller/health_manager.h"
#include "game/player/controller/health_ui_bar_2d_space_manager.h"
#include "game/player/feedback/get_hurt_screen.h"
#include "tests/fixtures/chaser_scene.h"

using namespace engine;
using chaser_scene::Brain;
using chaser_scene::Chaser;
using chaser_scene::Fight;
using feedback_scene::kFrame;

namespace {

// Looks along -z because Arena puts the chaser at a positive z, with the player on the -z side of
// it.
const Quat kFacingPlayer = maths::look_rotation(Vec3{0.0f, 0.0f, -1.0f});

// Rounds up, so a span that is not a whole number of frames is covered to its end, not cut a frame
// short.
int frames(double seconds) { return static_cast<int>(std::ceil(seconds / kFrame)); }

// Runs until the condition holds, at most `limit` seconds; whether it came.
template <class Fn>
bool run_until(Runtime& rt, Fn&& done, double limit) {
    // The condition is tested before each step, so one that already holds returns at once and
    // advances no game time.
    for (int i = 0; i < frames(limit); ++i) {
        if (done()) return true;
        rt.step(kFrame);
    }
    // The loop ends on a step, so this last look is what catches a condition that came true in the
    // final frame.
    return done();
}

// A fight with one chaser standing `z` metres in front of the player, facing it.
struct Arena {
    // The mesh is built before the chaser, whose agent has to stand on it. That order is why the
    // chaser is a pointer filled in the body and not a member set in the initialiser list.
    explicit Arena(Brain brain, float z = 1.4f) : fight(rt) {
        chaser_scene::build_mesh(rt);
        chaser = std::make_unique<Chaser>(rt, brain, Vec3{0.0f, 0.0f, z}, fight.player);
        chaser->root->transform().set_rotation(kFacingPlayer);
    }
    // Declaration order matters: the fight is constructed from the runtime, and destruction runs
    // backwards, so the chaser goes first and the runtime outlives both.
    Runtime rt;
    Fight fight;
    std::unique_ptr<Chaser> chaser;

    int32_t health() const { return fight.fp.health->health; }
    bool attack1() const { return chaser->animator->get_bool("ATTACK1"); }
};

}  // namespace

// Starts 6 m away, outside the 2 m reach, so the swing has to be earned by walking. The test then
// follows one swing through its phases in order: request, window open, window closed, next swing.
TEST(ChaserFight, WalksUpToThePlayerAndEachSwingHitsOnceInItsWindow) {
    Arena a(Brain::First, 6.0f);
    Custom_Melee_AI_1& brain = *a.chaser->first;
    const int32_t start = a.health();
    a.rt.step(kFrame);
    EXPECT_FLOAT_EQ(brain.attack_distance, 2.0f) << "stopping distance + buffer";
    EXPECT_TRUE(a.chaser->agent->has_path());
    EXPECT_FALSE(a.attack1());

    ASSERT_TRUE(run_until(
        a.rt, [&] { return a.attack1(); }, 5.0))
        << "never came within reach";
    EXPECT_LE(brain.distanceTotarget, 2.0f);
    EXPECT_GT(a.chaser->animator->get_float("SPEED"), 0.5f) << "it walked there";
    EXPECT_EQ(a.health(), start) << "the swing hurts only inside its window";

    ASSERT_TRUE(run_until(
        a.rt, [&] { return brain.isAttack_point_detect_Enabled; }, 1.0));
    a.rt.run_frames(2, kFrame);
    EXPECT_EQ(a.health(), start - 30);
    EXPECT_EQ(a.fight.fp.bar->currentHealth, start - 30);
    EXPECT_NE(a.fight.fp.hurt->currentState, Get_Hurt_Screen::FlashState::None);
    EXPECT_TRUE(a.fight.shaker->IsShaking());

    // The window stays open for a while; the player is struck once in it.
    ASSERT_TRUE(run_until(
        a.rt, [&] { return !brain.isAttack_point_detect_Enabled; }, 1.0));
    EXPECT_EQ(a.health(), start - 30);
    EXPECT_EQ(brain.processedTargets.size(), 0u) << "closing the window forgets who was struck";

    // The held swing plays again with a window of its own.
    ASSERT_TRUE(run_until(
        a.rt, [&] { return a.health() == start - 60; }, 2.0));
}

TEST(ChaserFight, TheBlockTakesItsShareOfTheBlowRoundedHalfToEven) {
    struct Case {
        bool block;
        float share;
        int32_t dealt;
        const char* logged;  // a partly blocked blow logs the share
    };
    for (const Case c : {Case{false, 0.0f, 30, ""}, Case{true, 1.0f, 0, ""}, Case{true, 0.5f, 15, "0.5"},
                         Case{true, 0.25f, 22, "0.25"}, Case{true, 1.5f, 0, ""}}) {
        SCOPED_TRACE(testing::Message() << "block " << c.block << " share " << c.share);
        Arena a(Brain::First);
        if (c.block) a.fight.hold_block(c.share);
        a.rt.step(kFrame);
        const int32_t start = a.health();
        const int32_t bar = a.fight.fp.bar->currentHealth;
        a.chaser->first->EnableAttack();
        LogCapture log;
        a.rt.step(kFrame);
        if (*c.logged) {
            EXPECT_EQ(log.count(c.logged), 1u) << "the share itself is logged";
        }
        EXPECT_EQ(start - a.health(), c.dealt);
        EXPECT_EQ(bar - a.fight.fp.bar->currentHealth, c.dealt);
        EXPECT_EQ(a.fight.fp.hurt->currentState != Get_Hurt_Screen::FlashState::None, c.dealt > 0)
            << "a fully blocked blow does not flash";
        EXPECT_TRUE(a.fight.shaker->IsShaking()) << "every blow shakes the camera";
    }
}

TEST(ChaserFight, APlayerInsideTwoAttackPointsIsStruckOncePerWindow) {
    Arena a(Brain::Second);
    Custom_Melee_AI_2& brain = *a.chaser->second;
    a.rt.step(kFrame);
    const int32_t start = a.health();
    brain.EnableAttack();
    // Ten frames in one open window: a hit counted per attack point would cost 60 and a hit per
    // frame far more, while 30 means the player was struck once.
    a.rt.run_frames(10, kFrame);
    EXPECT_EQ(a.health(), start - 30);
    // Closing and reopening makes a new window, in which the same player can be struck again.
    brain.DisableAttack();
    brain.EnableAttack();
    a.rt.step(kFrame);
    EXPECT_EQ(a.health(), start - 60);
}

TEST(ChaserFight, FollowsOnlyATargetNearerThanTheChaseDistance) {
    // The two gaps sit on either side of the limit: at exactly 10 m there is no path, at 9.99 m
    // there is, so the comparison is strict.
    for (const float gap : {10.0f, 9.99f}) {
        Runtime rt;
        Fight fight(rt);
        chaser_scene::build_mesh(rt);
        Object& goal = rt.create_object("Goal");
        Chaser chaser(rt, Brain::First, Vec3{-5.0f, 0.0f, 0.0f}, &goal);
        // Measured from where the chaser actually stands, not from its spawn point, so the gap
        // lies purely along x and no height difference lengthens it.
        goal.transform().set_position(chaser.root->transform().position() + Vec3{gap, 0.0f, 0.0f});
        rt.run_frames(3, kFrame);
        EXPECT_EQ(chaser.agent->has_path(), gap < 10.0f) << gap;
    }
}

TEST(ChaserFight, StopsByItsTargetEasesDownAndFollowsAgainOnceItLeavesReach) {
    Runtime rt;
    Fight fight(rt);
    chaser_scene::build_mesh(rt);
    Object& goal = rt.create_object("Goal");
    Chaser chaser(rt, Brain::First, Vec3{0.0f, 0.0f, 6.0f}, &goal);
    Custom_Melee_AI_1& brain = *chaser.first;
    // Level with the agent, which stands on the mesh a little above the floor.
    const float level = chaser.root->transform().position().y;
    goal.transform().set_position(Vec3{0.0f, level, 0.0f});
    auto speed = [&] { return chaser.animator->get_float("SPEED"); };
    ASSERT_TRUE(run_until(
        rt, [&] { return brain.stop_chase; }, 5.0));
    EXPECT_NEAR(brain.distanceTotarget, 1.5f, 1e-3f);
    rt.run_for(0.5, kFrame);
    EXPECT_TRUE(brain.stop_chase) << "a target standing still keeps it stopped";
    EXPECT_LT(speed(), 0.1f);

    // The chaser rests near z = 1.5, so the goal is now about 7.5 m away: out of reach but still
    // under the 10 m chase distance, so it is followed.
    goal.transform().set_position(Vec3{0.0f, level, -6.0f});
    rt.step(kFrame);
    EXPECT_FALSE(brain.stop_chase) << "leaving reach releases it at once";
    // Read after the release, since the flag flips within one frame while the speed climbs
    // gradually from here.
    const float low = speed();
    rt.run_for(0.3, kFrame);
    EXPECT_GT(speed(), low + 0.5f);
}

TEST(ChaserArmour, TheFifthQuickHitArmoursCountersAndRecovers) {
    // With enable_hyperarmor a pause of more than 1.5 s restarts the count; without it, hits
    // count for ever.
    for (const bool resets : {true, false}) {
        SCOPED_TRACE(resets);
        // At 12 m the player is beyond the chase distance, so the chaser neither walks nor swings
        // and only the takeHit calls drive its state.
        Arena a(Brain::First, 12.0f);
        Custom_Melee_AI_1& brain = *a.chaser->first;
        brain.enable_hyperarmor = resets;
        a.rt.step(kFrame);
        for (int i = 0; i < 4; ++i) brain.takeHit();
        // Just over the 1.5 s limit: with resets the next hit counts as 1, without them it is the
        // fifth and brings the armour.
        a.rt.run_for(1.6, kFrame);
        brain.takeHit();
        EXPECT_EQ(brain.hyperarmor, !resets);
        if (resets) {
            EXPECT_FLOAT_EQ(brain.current_Combo_Hits_Taken_count, 1.0f);
            continue;
        }
        EXPECT_FLOAT_EQ(brain.current_Combo_Hits_Taken_count, 0.0f);
        EXPECT_TRUE(a.chaser->animator->get_bool("ATTACK2"));
        brain.takeHit();
        EXPECT_FLOAT_EQ(brain.current_Combo_Hits_Taken_count, 0.0f) << "armour ignores hits";

        // The counter attack clears its own request as it starts, so it plays once.
        a.rt.run_frames(3, kFrame);
        EXPECT_TRUE(a.chaser->animator->current_state().is_name("ATTACK2"));
        EXPECT_FALSE(a.chaser->animator->get_bool("ATTACK2"));
        EXPECT_TRUE(brain.is_attack2);

        a.rt.run_for(2.0, kFrame);
        EXPECT_FALSE(brain.hyperarmor);
        EXPECT_TRUE(brain.hyperarmor_recovery_frame);
        EXPECT_TRUE(brain.is_attack_end) << "the finished counter attack re-arms the swing";
        a.rt.run_for(2.0, kFrame);
        EXPECT_FALSE(brain.hyperarmor_recovery_frame);
    }
}

// The player starts at 1.4 m, within reach, so it is the armour and then the recovery that hold
// the swing back, not the distance.
TEST(ChaserArmour, NeitherSwingsNorTurnsWhileArmouredOrRecovering) {
    Arena a(Brain::First);
    Custom_Melee_AI_1& brain = *a.chaser->first;
    brain.enable_hyperarmor = true;
    a.rt.step(kFrame);
    // All five hits fall in the same frame, so the pause rule enabled above cannot restart the
    // count.
    for (int i = 0; i < 5; ++i) brain.takeHit();
    ASSERT_TRUE(brain.hyperarmor);
    ASSERT_TRUE(run_until(
        a.rt, [&] { return brain.is_attack2; }, 0.5));
    // Waiting for the start first is essential: the flag is also false before the counter attack
    // begins, and this wait alone would return at once.
    ASSERT_TRUE(run_until(
        a.rt, [&] { return !brain.is_attack2; }, 2.0));

    // From the counter attack's end (1.5 s) to the recovery's end (4 s) the chaser neither
    // swings nor turns toward a player who has stepped aside.
    a.fight.player->transform().set_position(Vec3{3.0f, 1.08f, 1.4f});
    const Quat facing = a.chaser->root->transform().rotation();
    bool swung = false;
    // From 1.5 s this reaches about 3.7 s, short of the recovery's end at 4 s. The request is
    // sampled every frame, so even a brief swing is caught.
    for (int i = 0; i < frames(2.2); ++i) {
        a.rt.step(kFrame);
        swung = swung || a.attack1();
    }
    EXPECT_FALSE(swung);
    EXPECT_LT(maths::angle(a.chaser->root->transform().rotation(), facing), 0.01f);
    ASSERT_TRUE(run_until(
        a.rt, [&] { return !brain.hyperarmor_recovery_frame; }, 1.0));
    a.rt.run_frames(5, kFrame);
    EXPECT_GT(maths::angle(a.chaser->root->transform().rotation(), facing), 1.0f) << "turns once recovered";
    ASSERT_TRUE(run_until(
        a.rt, [&] { return a.attack1(); }, 3.0))
        << "and swings";
}

TEST(ChaserBackOff, ASwingIsFollowedByThreeSecondsOfBackingOffWhenTheDrawFallsUnderTheChance) {
    // A chance of 1 backs off and a chance of 0 does not, which makes both outcomes certain
    // despite the random draw.
    for (const float chance : {1.0f, 0.0f}) {
        SCOPED_TRACE(chance);
        Arena a(Brain::First);
        Custom_Melee_AI_1& brain = *a.chaser->first;
        brain.enable_backward = true;
        brain.backward_triggerChance_after_attack = chance;
        a.rt.run_frames(2, kFrame);
        const bool backs = chance > 0.0f;
        EXPECT_EQ(a.chaser->animator->get_bool("BACKWARD"), backs);
        EXPECT_EQ(a.attack1(), !backs) << "backing off ends the swing";
        // Still backing off after 2.9 s and finished within the next 0.2 s: together the two
        // checks bracket the three seconds.
        a.rt.run_for(2.9, kFrame);
        EXPECT_EQ(a.chaser->animator->get_bool("BACKWARD"), backs);
        // With no backing off there is no end to wait for.
        if (!backs) continue;
        ASSERT_TRUE(run_until(
            a.rt, [&] { return !a.chaser->animator->get_bool("BACKWARD"); }, 0.2));
        EXPECT_FALSE(brain.backward);
        EXPECT_FALSE(brain.hasAttacked) << "backing off re-armed the swing";
    }
}

TEST(ChaserVariant, KeepsItsArmourAndRestsFiveSecondsAfterItsCounterAttack) {
    Arena a(Brain::Second);
    Custom_Melee_AI_2& brain = *a.chaser->second;
    a.rt.step(kFrame);
    for (int i = 0; i < 5; ++i) brain.takeHit();
    ASSERT_TRUE(brain.hyperarmor);
    ASSERT_TRUE(run_until(
        a.rt, [&] { return brain.isAttackCooldown; }, 2.0));
    ASSERT_TRUE(run_until(
        a.rt, [&] { return !brain.is_attack2; }, 0.5));

    bool swung = false;
    // No swing for 4.8 s, then one within the following 0.5 s, brackets the five second rest.
    for (int i = 0; i < frames(4.8); ++i) {
        a.rt.step(kFrame);
        swung = swung || a.attack1();
    }
    EXPECT_FALSE(swung);
    ASSERT_TRUE(run_until(
        a.rt, [&] { return a.attack1(); }, 0.5))
        << "swings once rested";
    // Far longer than the 4 s in which the first brain loses its armour and recovers.
    a.rt.run_for(10.0, kFrame);
    EXPECT_TRUE(brain.hyperarmor) << "the variant's armour never wears off";
}

TEST(ChaserVariant, InfiniteArmourIsOnFromTheStart) {
    Runtime rt;
    Fight fight(rt);
    rt.begin_batch();
    auto& brain = rt.create_object("Chaser").add<Custom_Melee_AI_2>();
    // Set before the batch closes, and checked without stepping a frame: the armour must come from
    // start-up, not from hits or an update.
    brain.infinite_hyperarmor = true;
    rt.end_batch();
    EXPECT_TRUE(brain.hyperarmor);
}
