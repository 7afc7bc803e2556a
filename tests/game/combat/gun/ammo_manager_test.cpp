#include "game/combat/gun/ammo_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/rig/ik_solver.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/combat/gun/out_of_bullet_manager.h"
#include "game/core/ui/ui_slide_in_out_screen_center.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/player_health.h"
#include "game/progression/skills/skill_manager.h"
#include "game/progression/stats/stats_manager.h"
#include "game/services/ads/pellix_outofbullet_reward.h"
#include "tests/fixtures/gun_scene.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Ammo : ::testing::Test {
    Runtime rt;
    // Must stay declared after rt: members are built in declaration order and the scene is
    // constructed on the runtime.
    fixtures::GunScene s{rt};

    // Entry 0 is the Desert Eagle; the tests below reach the Revolver as entry 1.
    Ammo_Manager::AmmoData& eagle() { return s.ammo->ammo_Manager[0]; }
    std::string hud() const { return s.ammo_text->text(); }
    // Spends the rounds without stepping the runtime, so a whole magazine goes within one instant.
    // The return value is dropped, so a refused shot passes unnoticed here; tests that care call
    // ConsumeWeaponAmmo themselves.
    void shoot(int shots) {
        for (int i = 0; i < shots; ++i) s.ammo->ConsumeWeaponAmmo(std::string("Desert_Eagle"), 1);
    }
    // The consumed and remaining counters split the capacity between them, and a reload has to
    // move rounds from one to the other without creating or losing any.
    void expect_invariant() {
        EXPECT_EQ(eagle().current_comsume_ammo + eagle().totalRemainingAmmoCapacity,
                  eagle().totalAmmoCapacity);
    }
    // Lerp down (0.5 s), the wait for ReloadSpeed 175 (0.25 s), and a margin.
    void finish_reload() { rt.run_for(1.0, kFrame); }
};

}  // namespace

TEST(ReloadTime, FollowsTheCurveAndStaysUsableAtItsEdges) {
    struct Case {
        float speed;
        float seconds;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Out-of-range speeds must end in a zero wait: 400 and -100 both give 0 instead of a negative
    // time. NaN also gives 0, which matters because a NaN wait would fail every comparison made
    // with it. Speed 0 is still on the curve, at 5.11 s.
    for (const Case c : {Case{1.0f, 5.0f}, Case{175.0f, 0.25f}, Case{0.0f, 5.11f}, Case{50.0f, 2.4f},
                         Case{400.0f, 0.0f}, Case{-100.0f, 0.0f}, Case{nan, 0.0f}}) {
        SCOPED_TRACE(c.speed);
        const float got = Ammo_Manager::reload_seconds(c.speed);
        EXPECT_NEAR(got, c.seconds, 0.01f);
        EXPECT_GE(got, 0.0f);
    }
    Ammo_Manager::ReloadSpeedConverter converter{100.0f};
    EXPECT_NEAR(converter.GetSeconds(), 1.26f, 0.01f);
}

TEST_F(Ammo, MagazinesAndReserveRunDownToTheWindowThreeSecondsAfterTheLastRound) {
    s.start_level();
    EXPECT_EQ(hud(), "12/18");
    expect_invariant();
    shoot(12);
    EXPECT_TRUE(eagle().reloading);
    finish_reload();
    EXPECT_EQ(hud(), "12/6");
    expect_invariant();
    // The reserve holds just 6 now, so the next reload fills half a magazine: 12 + 12 + 6 uses up
    // the capacity of 30.
    shoot(12);
    finish_reload();
    EXPECT_EQ(hud(), "6/0");
    expect_invariant();

    LogCapture log;
    shoot(6);
    EXPECT_TRUE(log.contains("Total Ammo Capacity exhausted"));
    EXPECT_TRUE(s.ammo->IsAmmoDepleted(std::string("Desert_Eagle")));
    // The two checks bracket the three-second delay: 2.9 s is still running, 3.1 s is paused.
    rt.run_for(2.9, kFrame);
    EXPECT_FLOAT_EQ(rt.time_scale(), 1.0f);
    rt.run_for(0.2, kFrame);
    EXPECT_FLOAT_EQ(rt.time_scale(), 0.0f) << "the window pauses play";
    // Game time stands still at scale 0, so reaching the centre proves the slide doesn't depend on
    // it.
    rt.run_for(1.0, kFrame);
    EXPECT_EQ(s.window_slide->rectTransform->anchored_position(), Vec2(0.0f)) << "slid in while paused";
}

TEST_F(Ammo, TheMagazineStatIsRoundedHalfToEvenAndBoundedByTheCapacity) {
    struct Case {
        float stat;
        const char* hud;
    };
    // The loaded magazine comes out of the 30 rounds: 12.5 rounds to 12 and leaves 18, 13.5 rounds
    // to 14 and leaves 16. A stat of 45 exceeds the capacity, so the magazine takes all 30 and the
    // reserve is 0.
    for (const Case c : {Case{12.5f, "12/18"}, Case{13.5f, "14/16"}, Case{45.0f, "30/0"}}) {
        SCOPED_TRACE(c.stat);
        Runtime runtime;
        fixtures::GunScene scene(runtime);
        scene.set_stat("BulletCount_Per_Magazine", c.stat);
        scene.start_level();
        EXPECT_EQ(scene.ammo_text->text(), c.hud);
    }
}

TEST_F(Ammo, TheReloadWaitsOnReloadSpeedAndMovesTheBodySolver) {
    s.set_stat("ReloadSpeed", 50.0f);  // about 2.4 s after the 0.5 s lowering
    s.start_level();
    shoot(12);
    // Halfway through the 0.5 s lowering, so the weight must lie strictly between its ends.
    rt.run_for(0.25, kFrame);
    EXPECT_GT(s.solver->position_weight(), 0.0f);
    EXPECT_LT(s.solver->position_weight(), 1.0f);
    rt.run_for(0.3, kFrame);
    EXPECT_FLOAT_EQ(s.solver->position_weight(), 0.0f);
    // Total is now 2.85 s, just short of 0.5 + 2.4 = 2.9 s; the next 0.2 s crosses it. The rounds
    // arrive before the solver has come back up, which is why its weight is checked later.
    rt.run_for(2.3, kFrame);
    EXPECT_TRUE(eagle().reloading) << "still waiting";
    rt.run_for(0.2, kFrame);
    EXPECT_FALSE(eagle().reloading);
    EXPECT_EQ(hud(), "12/6");
    rt.run_for(0.6, kFrame);
    EXPECT_FLOAT_EQ(s.solver->position_weight(), 1.0f);
}

TEST_F(Ammo, ShotsDuringAReloadCostNothing) {
    s.start_level();
    shoot(12);
    ASSERT_TRUE(s.ammo->isWeaponReloading(std::string("Desert_Eagle")));
    // If these five were charged, the result after the reload could not be a full 12 with 6 in
    // reserve.
    shoot(5);
    finish_reload();
    EXPECT_EQ(hud(), "12/6");
}

TEST_F(Ammo, OverloadAddsRoundsOnTopOfAReloadByLevel) {
    struct Case {
        int32_t level;
        const char* hud;
    };
    // The bonus equals the level at 2 and 3, giving 12 + 2 and 12 + 3, while level 4 adds nothing.
    // The reserve stays at 6 in each case, so the extra rounds aren't drawn from it.
    for (const Case c : {Case{2, "14/6"}, Case{3, "15/6"}, Case{4, "12/6"}}) {
        SCOPED_TRACE(c.level);
        Runtime runtime;
        fixtures::GunScene scene(runtime);
        scene.skills->learnedSkills["Overload"] = c.level;
        scene.start_level();
        for (int i = 0; i < 12; ++i) scene.ammo->ConsumeWeaponAmmo(std::string("Desert_Eagle"), 1);
        runtime.run_for(1.0, kFrame);
        EXPECT_EQ(scene.ammo_text->text(), c.hud);
    }
}

TEST_F(Ammo, TheRefillRewardFillsTheWeaponAndResumesPlayOnceThenTheLevelFails) {
    s.start_level();
    shoot(12);
    finish_reload();
    shoot(12);
    finish_reload();
    shoot(6);
    rt.run_for(3.1, kFrame);
    ASSERT_FLOAT_EQ(rt.time_scale(), 0.0f);

    rt.run_for(2.0, kFrame);  // paused: nothing moves on game time
    Pellix_Outofbullet_Reward::OnRewarded().emit();
    EXPECT_EQ(s.out_of_bullet->current_refill_amount, 0) << "applied at the end of the frame";
    rt.step(kFrame);
    EXPECT_EQ(s.out_of_bullet->current_refill_amount, 1);
    EXPECT_FLOAT_EQ(rt.time_scale(), 1.0f);
    EXPECT_EQ(hud(), "12/18");
    EXPECT_FALSE(s.ammo->IsAmmoDepleted(std::string("Desert_Eagle")));
    rt.run_for(1.0, kFrame);
    EXPECT_EQ(s.window_slide->rectTransform->anchored_position(), Vec2(0.0f, -2000.0f));

    // Drains the refilled weapon the same way as before: two full magazines here, then the final
    // 6. With the one refill already used, running dry now ends the level.
    for (int round = 0; round < 2; ++round) {
        shoot(12);
        finish_reload();
    }
    shoot(6);
    rt.run_for(3.1, kFrame);
    EXPECT_FLOAT_EQ(rt.time_scale(), 1.0f) << "no second window";
    EXPECT_TRUE(s.level->level_ended());
}

TEST_F(Ammo, NoWindowWhenTheLevelEndedOrThePlayerDiedMeanwhile) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        Runtime runtime;
        fixtures::GunScene scene(runtime);
        // With capacity 12 the first magazine is the whole supply, so twelve shots start the
        // window's delay without a reload in between.
        scene.ammo->ammo_Manager[0].totalAmmoCapacity = 12;
        scene.start_level();
        for (int i = 0; i < 12; ++i) scene.ammo->ConsumeWeaponAmmo(std::string("Desert_Eagle"), 1);
        runtime.run_for(1.0, kFrame);
        if (variant == 0)
            scene.level->pass_level = true;
        else
            scene.player->isDead = true;
        // Brings the total to 3.5 s, past the moment the window would have opened, so an unpaused
        // game shows it was held back.
        runtime.run_for(2.5, kFrame);
        EXPECT_FLOAT_EQ(runtime.time_scale(), 1.0f);
        EXPECT_EQ(scene.level->level_ended(), variant == 0) << "a death fails the level its own way";
    }
}

TEST_F(Ammo, AReloadCutShortByDeathLeavesTheWeaponAbleToReloadAfterARevive) {
    s.start_level();
    shoot(12);
    rt.run_for(0.2, kFrame);
    s.player->isDead = true;
    s.solver->set_position_weight(0.0f);  // as the death does
    rt.run_for(1.0, kFrame);
    EXPECT_FALSE(eagle().reloading);
    EXPECT_EQ(eagle().current_magazine, 0);

    s.player->isDead = false;  // revived
    s.solver->set_position_weight(1.0f);
    // The shot is refused but still has an effect: it starts the reload that the death cut off.
    // Without that, a revived player would be stuck with an empty magazine.
    EXPECT_FALSE(s.ammo->ConsumeWeaponAmmo(std::string("Desert_Eagle"), 1))
        << "no round in an empty magazine";
    EXPECT_TRUE(eagle().reloading);
    finish_reload();
    EXPECT_EQ(hud(), "12/6");
    EXPECT_TRUE(s.ammo->ConsumeWeaponAmmo(std::string("Desert_Eagle"), 1));
}

TEST_F(Ammo, AReloadStoppedByAnotherClearsItsMarkAndRestoresTheSolver) {
    s.start_level();
    s.ammo->SetWeapon_And_Ammo(std::string("Revolver"), true);
    auto& revolver = s.ammo->ammo_Manager[1];
    shoot(12);  // the Desert Eagle's reload starts
    rt.run_for(0.3, kFrame);
    // Emptying the Revolver starts a second reload while the first has the solver partly lowered.
    // The second takes over, so it alone has to bring the weight back to 1.
    for (int i = 0; i < 12; ++i) s.ammo->ConsumeWeaponAmmo(std::string("Revolver"), 1);
    EXPECT_FALSE(eagle().reloading) << "its reload was stopped";
    EXPECT_TRUE(revolver.reloading);
    rt.run_for(1.5, kFrame);  // down, wait and back up
    EXPECT_EQ(hud(), "12/6") << "the HUD stays on the weapon shown";
    EXPECT_FLOAT_EQ(s.solver->position_weight(), 1.0f);
    // The Desert Eagle is still empty after its stopped reload; this refused shot starts a new
    // one.
    EXPECT_FALSE(s.ammo->ConsumeWeaponAmmo(std::string("Desert_Eagle"), 1));
    finish_reload();
    EXPECT_EQ(eagle().current_magazine, 12);
}

TEST_F(Ammo, IncreaseAmmoTopsUpTheShownWeaponOnly) {
    s.start_level();
    // Goes straight into the magazine, past its size of 12, and leaves the reserve at 18.
    s.ammo->IncreaseAmmo(3);
    EXPECT_EQ(hud(), "15/18");
    EXPECT_EQ(s.ammo->ammo_Manager[1].current_magazine, 0);
    s.ammo->SetWeapon_And_Ammo(std::string("Bazooka"), true);
    EXPECT_FALSE(eagle().weapon_image->active_self()) << "an unknown weapon leaves every picture hidden";
}

TEST_F(Ammo, TheRefillButtonPaysThroughARewardedAdHandedToTheGameThread) {
    // A scripted network on a virtual clock: the placement's own load never completes by itself,
    // so "no ad yet" does not race a real-time demo network.
    install_ad_service(rt, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
    auto& placement = rt.create_object("RefillAd").add<Pellix_Outofbullet_Reward>();
    auto& refill = rt.create_object("RefillButton").add<Button>();
    s.out_of_bullet->refill_ad_button = &refill;
    s.ammo->ammo_Manager[0].totalAmmoCapacity = 12;
    s.start_level();
    shoot(12);
    rt.run_for(3.1, kFrame);
    ASSERT_FLOAT_EQ(rt.time_scale(), 0.0f);

    LogCapture log;
    refill.click();
    EXPECT_TRUE(log.contains(LogLevel::Error, "The singleton reference to a ToastEffect does not found!"))
        << "no ad loaded yet, and no toast in this scene to say so";

    SimulatedAdService ads(SimulatedAdOptions::scripted());
    ads.set_default_load(LoadOutcome::success(0));
    std::shared_ptr<RewardedAd> loaded;
    ads.load_rewarded("refill-unit", {},
                      [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) { loaded = ad; });
    ads.advance(0);
    ASSERT_TRUE(loaded);
    placement._rewardedAd = loaded;
    refill.click();
    ads.run_until_idle();
    EXPECT_EQ(s.out_of_bullet->current_refill_amount, 0) << "nothing is applied off the game thread";
    rt.step(kFrame);
    EXPECT_EQ(s.out_of_bullet->current_refill_amount, 1);
    EXPECT_FLOAT_EQ(rt.time_scale(), 1.0f);
    EXPECT_EQ(hud(), "12/0");
}
