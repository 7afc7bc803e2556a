#include "game/combat/gun/pistol_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/media/audio_source.h"
#include "engine/media/particle_system.h"
#include "engine/media/trail_renderer.h"
#include "engine/rig/ik_solver.h"
#include "engine/rig/recoil.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/frozen_debuff.h"
#include "game/combat/ai/health_bar_world_space_manager.h"
#include "game/combat/ai/muzzle_generator.h"
#include "game/combat/gun/absolute_zero.h"
#include "game/combat/gun/ammo_manager.h"
#include "game/combat/gun/extra_draw.h"
#include "game/core/pool/object_pooler.h"
#include "game/flow/player_health.h"
#include "game/progression/skills/skill_manager.h"
#include "game/progression/stats/stats_manager.h"
#include "tests/fixtures/gun_range.h"

using namespace engine;

namespace {

// Length of one simulated step in seconds. Waits are run in steps of this size, so they are chosen
// with some slack around the moment they test.
constexpr double kFrame = 1.0 / 60.0;

// rt has to stay declared before r: the range is built from a reference to it, and members are
// constructed in declaration order and destroyed in reverse.
struct Gun : ::testing::Test {
    Runtime rt;
    fixtures::GunRange r{rt};

    // Joins the style and text of the newest damage number, as in "crit -20.0", so one comparison
    // checks both. With no number spawned it returns an empty string, which fails the comparison
    // instead of calling back() on an empty list.
    std::string last_number() const {
        const auto& spawns = DamageNumbers::of(const_cast<Runtime&>(rt)).spawns();
        return spawns.empty() ? std::string() : spawns.back().style + " " + spawns.back().text;
    }
    // Slot 0 is the weapon the log calls Desert_Eagle. It starts with 12 rounds under the default
    // stats, so one shot leaves 11.
    int32_t magazine() { return r.ammo->ammo_Manager[0].current_magazine; }
};

}  // namespace

// The interval falls in a straight line from 1 s at speed 0 to 0.1 s at 450. Halfway, at 225, it
// is 1 - 0.9 x 0.5 = 0.55. Without the clamp, 900 would give 1 - 0.9 x 2 = -0.8.
TEST(FireInterval, FollowsAttackSpeedUpToTheStatTablesMaximum) {
    struct Case {
        float speed;
        float interval;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{225.0f, 0.55f}, Case{450.0f, 0.1f}, Case{900.0f, 0.1f}}) {
        SCOPED_TRACE(c.speed);
        Runtime rt;
        fixtures::GunRange r(rt);
        r.set_stat("AttackSpeed", c.speed);
        // The level is not started in this test, so the stat is turned into shoot_frequency by a
        // direct call.
        r.gun->set_fire_frequency();
        EXPECT_NEAR(r.gun->shoot_frequency, c.interval, 1e-6f);
    }
}

TEST_F(Gun, ARayHitDealsAttackPowerDoubledOnTheHead) {
    auto body_target = r.creep({0.0f, 0.0f, 10.0f});
    r.start_level();
    LogCapture log;
    r.tap();
    EXPECT_FLOAT_EQ(body_target.health->currentHealth, 90.0f);
    EXPECT_FLOAT_EQ(body_target.bar->currentHealth, 90.0f);
    EXPECT_EQ(last_number(), "normal -10.0");
    EXPECT_TRUE(body_target.brain->on_off) << "a hit wakes the brain";
    EXPECT_TRUE(log.contains("Custom_Combo_AI_Type_1 was hit and on_get_hit() was called."));
    EXPECT_EQ(magazine(), 11);
    EXPECT_EQ(r.impacts_out(), 1u);

    // The first body must be gone before a new target stands on the same spot, or it would take
    // the second shot.
    rt.destroy(body_target.root->parent()->transform().object());
    rt.step(kFrame);
    auto head_target = r.creep({0.0f, 0.0f, 10.0f}, true);
    // Outlasts the fire interval; without the wait the next press would be ignored and the health
    // would stay at 100.
    rt.run_for(0.2, kFrame);
    r.tap();
    EXPECT_FLOAT_EQ(head_target.health->currentHealth, 80.0f);
    EXPECT_EQ(last_number(), "crit -20.0");
    const auto& spawn = DamageNumbers::of(rt).spawns().back();
    // The number appears at the target's own text point, not where the ray struck.
    EXPECT_EQ(spawn.position, head_target.health->float_text_point->transform().position());
}

TEST_F(Gun, ARayThatHitsNothingStillSpendsARoundAndStartsTheInterval) {
    r.start_level();
    r.tap();
    EXPECT_EQ(magazine(), 11);
    EXPECT_FALSE(r.gun->canShoot);
    EXPECT_EQ(r.impacts_out(), 0u);
    // fire_count() rises with each shot that leaves the gun, hit or miss, so other tests use it to
    // tell a real shot from a refused press.
    EXPECT_EQ(r.recoil->fire_count(), 1u);
    r.tap();
    EXPECT_EQ(magazine(), 11) << "a press inside the interval is ignored";
    rt.run_for(0.15, kFrame);
    EXPECT_TRUE(r.gun->canShoot);
}

// The bonuses are summed before the head doubles the result. Multiplying them instead would give
// 10 x 1.3 x 1.5 x 2 = 39, not 36.
TEST_F(Gun, SkillsAddUpOnTheHitAndTheFreezeCoolsDown) {
    auto target = r.creep({0.0f, 0.0f, 10.0f}, true);
    r.skills->learnedSkills["Absolute_Zero"] = 1;
    r.skills->learnedSkills["Careless"] = 3;
    r.start_level();
    r.tap();
    EXPECT_FLOAT_EQ(target.health->currentHealth, 100.0f - 36.0f) << "10 x (1 + 0.3 + 0.5) x 2";
    auto* freeze = target.root->get<Frozen_Debuff>();
    EXPECT_EQ(freeze->debuffCount, 1);
    EXPECT_FLOAT_EQ(freeze->debuffAmount, 0.2f);
    EXPECT_EQ(r.pooler->activeObjects["Freeze"].size(), 1u);
    EXPECT_TRUE(r.absolute_zero->is_cooldown);

    // Careless pays only against an idle enemy, so the chase takes its 0.5 away.
    target.brain->isChasing = true;  // woken by the first hit and now chasing
    // Lands between two limits: the 4 s freeze stack is over, but the 5 s cooldown still runs. The
    // later 0.2 s bring the total to 5.1 s and end it.
    rt.run_for(4.9, kFrame);
    r.tap();
    EXPECT_FLOAT_EQ(target.health->currentHealth, 64.0f - 20.0f) << "no freeze bonus, no careless bonus";
    EXPECT_EQ(freeze->debuffCount, 0) << "the first stack wore off after 4 s and no new one came";
    rt.run_for(0.2, kFrame);
    EXPECT_FALSE(r.absolute_zero->is_cooldown);
}

// Six seconds at time scale 0 would end the 5 s cooldown if it followed unscaled time. The skill
// is triggered directly, so no shot or target is needed.
TEST_F(Gun, TheFreezeCooldownStandsStillWhilePaused) {
    r.absolute_zero->on_skill_trigger();
    rt.set_time_scale(0.0f);
    rt.run_for(6.0, kFrame);
    EXPECT_TRUE(r.absolute_zero->is_cooldown);
    rt.set_time_scale(1.0f);
    rt.run_for(5.1, kFrame);
    EXPECT_FALSE(r.absolute_zero->is_cooldown);
}

TEST_F(Gun, RicochetBouncesUpToCountPlusOneSurfacesAndEachEnemyHitCountsFully) {
    struct Case {
        int32_t count;
        float health;
        std::size_t impacts;  // surfaces hit, plus the far point of a bounce that missed
    };
    // Count 0 stops at the plate and leaves the creep at 100. Count 1 adds the creep, count 2 the
    // plate again, and count 3 the bounce that misses, whose far point is the fourth impact.
    for (const Case c : {Case{0, 100.0f, 1}, Case{1, 90.0f, 2}, Case{2, 90.0f, 3}, Case{3, 90.0f, 4}}) {
        SCOPED_TRACE(c.count);
        Runtime runtime;
        fixtures::GunRange range(runtime);
        // The plate turns the shot to -X, onto the creep, which sends it back to the plate, which
        // sends it back toward the camera, where nothing stands.
        range.plate({0.0f, 0.0f, 10.0f}, 45.0f);
        auto target = range.creep({-10.0f, 0.0f, 10.0f});
        range.start_level();  // the skill manager sets the learned count here; the case's count goes after
        range.gun->ricochet_count = c.count;
        range.tap();
        EXPECT_FLOAT_EQ(target.health->currentHealth, c.health);
        EXPECT_EQ(range.impacts_out(), c.impacts);
        const std::size_t markers = runtime.find_object("LastHitPoint") ? 1 : 0;
        EXPECT_EQ(markers, c.count > 0 ? 1u : 0u) << "one marker, moved to each bounce";
        range.rt.run_for(0.2, kFrame);
        // Taken after the first shot has made its impacts and marker, so any growth during the
        // second shot means that something was not reused.
        const std::size_t objects = runtime.object_count();
        range.tap();
        EXPECT_EQ(runtime.object_count(), objects) << "a second shot makes no new object";
        // The second shot takes as much as the first: 2 x 90 - 100 = 80, or 100 again when the
        // creep is never reached.
        EXPECT_FLOAT_EQ(target.health->currentHealth, 2.0f * c.health - 100.0f);
    }
}

TEST_F(Gun, ADepletedWeaponRefusesToFire) {
    r.ammo->ammo_Manager[0].totalAmmoCapacity = 1;
    r.start_level();
    r.tap();
    // The interval must be over, so that the refusal comes from the empty weapon and not from the
    // fire rate.
    rt.run_for(0.2, kFrame);
    LogCapture log;
    r.tap();
    EXPECT_TRUE(log.contains("Ammo depleted for Desert_Eagle. Cannot shoot."));
    EXPECT_EQ(r.recoil->fire_count(), 1u);
}

TEST_F(Gun, ARevivedPlayerFiresAgainAfterDyingMidReload) {
    // Thirty rounds are 12 in the magazine and 18 in reserve. Emptying the magazine starts a
    // reload, and the completed one later takes 12 from the 18, which gives the "12/6" below.
    r.ammo->ammo_Manager[0].totalAmmoCapacity = 30;
    r.start_level();
    for (int i = 0; i < 12; ++i) {
        r.tap();
        rt.run_for(0.12, kFrame);
    }
    ASSERT_TRUE(r.ammo->isWeaponReloading(std::string("Desert_Eagle")));
    // The death as the player's health does it: no shooting, the gun off.
    r.player->isDead = true;
    r.gun->canShoot = false;
    r.gun->set_enabled(false);
    // Longer than a reload takes, so one that had survived the disabling would have finished by
    // now and could have set canShoot again.
    rt.run_for(2.0, kFrame);
    EXPECT_FALSE(r.gun->canShoot);
    // The revive.
    r.player->isDead = false;
    r.gun->canShoot = true;
    r.gun->set_enabled(true);
    r.solver->set_position_weight(1.0f);
    // Taken before the press that only reloads. The count may rise by one in total, so that press
    // must not fire.
    const uint64_t shots = r.recoil->fire_count();
    r.tap();
    rt.run_for(1.2, kFrame);  // the press starts the reload the death cut short
    EXPECT_EQ(r.ammo_text->text(), "12/6");
    r.tap();
    EXPECT_EQ(r.recoil->fire_count(), shots + 1);
    EXPECT_EQ(magazine(), 11);
}

TEST_F(Gun, ExtraDrawFiresAFreeShotAfterTheLevelsCount) {
    r.extra_draw->on_off = true;
    r.extra_draw->current_level = 2;
    r.ammo->ammo_Manager[0].totalAmmoCapacity = 100;
    // Level 2 needs two series of nine shots. The usual 12 rounds would force a reload in the
    // second series and upset the count.
    r.set_stat("BulletCount_Per_Magazine", 50.0f);
    r.start_level();
    for (int i = 0; i < 9; ++i) {
        r.tap();
        rt.run_for(0.12, kFrame);
    }
    const int32_t after_nine = magazine();
    EXPECT_EQ(r.recoil->fire_count(), 9u) << "the extra shot waits 0.25 s after the 9th";
    // The loop already ran 0.12 s after the ninth press; 0.2 s more makes 0.32 s, past the 0.25 s
    // delay.
    rt.run_for(0.2, kFrame);
    EXPECT_EQ(r.recoil->fire_count(), 10u);
    EXPECT_EQ(magazine(), after_nine) << "the extra shot costs no round";
    EXPECT_EQ(r.extra_draw->current_shoot_count, 0) << "and does not count";
    for (int i = 0; i < 9; ++i) {
        r.tap();
        rt.run_for(0.12, kFrame);
    }
    rt.run_for(0.3, kFrame);
    EXPECT_EQ(r.recoil->fire_count(), 20u) << "18 normal shots, 2 extra";
}

TEST_F(Gun, ExtraDrawWithoutALevelOnlyCountsAndAPendingShotDiesWithThePlayer) {
    r.extra_draw->on_off = true;
    r.extra_draw->current_level = 0;
    // on_shoot() is called without the gun firing, so fire_count() would show extra shots alone.
    // Twelve calls exceed the longest count, 10 at level 1.
    for (int i = 0; i < 12; ++i) r.extra_draw->on_shoot();
    rt.run_for(0.5, kFrame);
    EXPECT_EQ(r.extra_draw->current_shoot_count, 12);
    EXPECT_EQ(r.recoil->fire_count(), 0u);

    r.extra_draw->current_level = 3;
    // Puts the count one short of level 3's eight shots, so a single call starts the delay and the
    // death falls inside it.
    r.extra_draw->current_shoot_count = 7;
    r.extra_draw->on_shoot();  // the 8th: the extra shot is on its way
    r.player->isDead = true;
    r.gun->set_enabled(false);
    rt.run_for(0.5, kFrame);
    EXPECT_EQ(r.recoil->fire_count(), 0u);
}

TEST(GunSkills, EachLevelGivesItsValue) {
    struct Case {
        int32_t level;
        float careless_damage;  // AttackPower 10 on an idle enemy's body
        float freeze_amount;
        int32_t extra_draw_count;  // normal shots until the extra one; 0: never
    };
    // Careless adds 0.3, 0.4 or 0.5 to the damage factor, and the extra shot comes after 11 -
    // level shots. Level 4 lies past the last defined level and gives nothing, not the values of
    // level 3.
    for (const Case c : {Case{1, 13.0f, 0.2f, 10}, Case{2, 14.0f, 0.25f, 9}, Case{3, 15.0f, 0.3f, 8},
                         Case{4, 10.0f, 0.0f, 0}}) {
        SCOPED_TRACE(c.level);
        Runtime rt;
        fixtures::GunRange r(rt);
        auto target = r.creep({0.0f, 0.0f, 10.0f});
        r.skills->learnedSkills["Careless"] = c.level;
        r.start_level();
        r.tap();
        EXPECT_FLOAT_EQ(100.0f - target.health->currentHealth, c.careless_damage);
        EXPECT_FLOAT_EQ(r.absolute_zero->freeze_amount(c.level), c.freeze_amount);

        // Switched on only after the tap, so the loop below starts counting from 0.
        r.extra_draw->on_off = true;
        r.extra_draw->current_level = c.level;
        int32_t extra_after = 0;  // the count starts again from 0 at the shot that brings the extra one
        for (int32_t shot = 1; shot <= 12 && extra_after == 0; ++shot) {
            r.extra_draw->on_shoot();
            if (r.extra_draw->current_shoot_count == 0) extra_after = shot;
        }
        EXPECT_EQ(extra_after, c.extra_draw_count);
    }
}

// Rounding halves away from zero would show -12.3. The input has to be an exact binary midpoint:
// 12.35 has no exact float, so it would not test the rule.
TEST(GunSkills, DamageNumbersRoundTheirMidpointHalfToEven) {
    Runtime rt;
    fixtures::GunRange r(rt);
    r.creep({0.0f, 0.0f, 10.0f});
    r.set_stat("AttackPower", 12.25f);  // exactly 12.25 in binary
    r.start_level();
    r.tap();
    EXPECT_EQ(DamageNumbers::of(rt).spawns().back().text, "-12.2");
}

TEST_F(Gun, EveryShotFlashesTheMuzzleWithItsPooledSound) {
    Object& flash = rt.create_object("MuzzleFlash", r.gun->shootPosition.get());
    auto& particles = flash.add<ParticleSystem>();
    auto& muzzle = flash.add<Muzzle_Generator>();
    muzzle.generate_point = r.gun->shootPosition;
    muzzle.muzzle_sound_pool_tag = "Shot";
    r.gun->weapon_Effects[0].muzzle_Generator = &muzzle;
    r.start_level();
    r.tap();
    EXPECT_TRUE(particles.is_playing());
    // A reference to the pooler's live list, not a copy, so the size check after the wait sees the
    // current state.
    auto& sounds = r.pooler->activeObjects["Shot"];
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds.front()->transform().position(), r.gun->shootPosition->transform().position());
    EXPECT_TRUE(sounds.front()->get<AudioSource>()->is_playing());
    rt.run_for(0.4, kFrame);
    EXPECT_EQ(sounds.size(), 1u) << "a played sound stays out until a later one of its tag recycles it";
}

TEST_F(Gun, TrailsFlyToTheHitAndAreReusedByLaterShots) {
    r.creep({0.0f, 0.0f, 10.0f});
    // The effect is given as an object name and a function that equips the new object. The short
    // trail time lets the test see the trail switched off within 0.35 s of the shot.
    r.gun->weapon_Effects[0].ray_cast_trail = {"Trail",
                                               [](Object& o) { o.add<TrailRenderer>().time = 0.1f; }};
    r.start_level();
    r.tap();
    Object* trail = rt.find_object("Trail");
    ASSERT_NE(trail, nullptr);
    rt.run_for(0.05, kFrame);
    const float z = trail->transform().position().z;
    EXPECT_GT(z, 0.5f);
    EXPECT_LT(z, 9.5f) << "on its way";
    // Brings the flight to 0.15 s, enough to arrive. The creep stands at z 10 and its front face
    // is half a unit nearer, hence 9.5.
    rt.run_for(0.1, kFrame);
    EXPECT_NEAR(trail->transform().position().z, 9.5f, 1e-3f) << "at the body's front face";
    rt.run_for(0.2, kFrame);
    EXPECT_FALSE(trail->active_self());
    const std::size_t objects = rt.object_count();
    r.tap();
    EXPECT_TRUE(trail->active_self()) << "the same trail flies again";
    EXPECT_EQ(rt.object_count(), objects);
}
