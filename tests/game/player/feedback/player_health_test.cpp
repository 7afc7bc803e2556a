#include "game/flow/player_health.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/analytics/recording_analytics.h"
#include "engine/anim/animator.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/rig/ik_solver.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"
#include "game/combat/gun/pistol_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/revive_manager.h"
#include "game/player/camera/camera_dead.h"
#include "game/player/controller/health_manager.h"
#include "game/player/controller/health_ui_bar_2d_space_manager.h"
#include "game/player/controller/mouse_look.h"
#include "game/player/controller/player_controller.h"
#include "game/player/feedback/player_out_of_boundary_death_trigger.h"
#include "game/player/feedback/show_dead_ui.h"
#include "tests/fixtures/feedback_scene.h"

using namespace engine;
using feedback_scene::FirstPersonPlayer;
using feedback_scene::kFrame;
using feedback_scene::ShooterPlayer;

// The ends of the 32-bit range, used to show that damage stops there instead of overflowing.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(HealthManager, WholeNumberDamageKillsAtZeroAndSaturates) {
    struct Case {
        int32_t health;
        int32_t damage;
        int32_t after;
        bool dead;
    };
    // Negative damage heals and is not capped at the maximum of 200. In the fourth row, plain
    // wrapping would turn kMin + 3 - 10 into 2147483641 and leave a dead player with huge health.
    const Case cases[] = {
        {5, 5, 0, true},
        {6, 5, 1, false},
        {5, -10, 15, false},
        {kMin + 3, 10, kMin, true},  // saturates instead of wrapping to a large health
        {kMax - 1, -10, kMax, false},
    };
    // Each case needs a fresh player, because a dead health ignores further damage.
    for (const Case& c : cases) {
        Runtime rt;
        FirstPersonPlayer p(rt);
        p.health->health = c.health;
        p.health->takeDamage(c.damage);
        EXPECT_EQ(p.health->health, c.after) << c.health << " - " << c.damage;
        EXPECT_EQ(p.health->isDead, c.dead) << c.health << " - " << c.damage;
        EXPECT_EQ(p.health->IsAlive(), c.after > 0);
    }
}

TEST(HealthManager, PercentageAndInstantDeath) {
    Runtime rt;
    FirstPersonPlayer p(rt);
    EXPECT_FLOAT_EQ(p.health->GetHealthPercentage(), 0.5f) << "100 of 200 by default";
    // A maximum of 0 must yield 0 rather than a division by zero.
    p.health->maximumHealth = 0;
    EXPECT_FLOAT_EQ(p.health->GetHealthPercentage(), 0.0f);
    p.health->maximumHealth = 200;

    // A routine that would run for 100 s serves as a probe for whether death stops it. The lambda
    // is called at once and captures nothing, so the coroutine does not depend on the lambda
    // object after this statement.
    RoutineHandle pending = p.health->start_routine([]() -> Routine { co_await wait_seconds(100.0); }());
    p.health->InstantDeath();
    EXPECT_FALSE(pending.running()) << "its routines stop first";
    EXPECT_TRUE(p.health->isDead);
    // Instant death is a huge subtraction and is not clamped at 0. Health ends at -999999899,
    // which is why the percentage below turns negative.
    EXPECT_EQ(p.health->health, 100 - 999'999'999);
    EXPECT_LT(p.health->GetHealthPercentage(), 0.0f);

    p.health->InstantDeath();
    p.health->takeDamage(50);
    EXPECT_EQ(p.health->health, 100 - 999'999'999) << "a dead health changes no more";
}

// Follows one whole death through the scene. The report carries the name of the loaded scene, so
// an empty scene called Level_3 is registered and loaded before the player is built.
TEST(HealthManager, DeathShowsTheScreenFreezesControlSinksTheCameraAndReportsTheLevel) {
    Runtime rt;
    rt.scenes().register_scene("Level_3", [](Runtime&) {});
    rt.scenes().load("Level_3");
    rt.step(kFrame);
    FirstPersonPlayer p(rt);
    // Capturing starts after the setup, so the messages checked below come from the death.
    LogCapture log;
    p.health->takeDamage(100);

    EXPECT_TRUE(p.health->isDead);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Player died."));
    EXPECT_TRUE(p.dead_canvas->active_self());
    EXPECT_TRUE(p.panel->blocks_raycasts());
    EXPECT_FALSE(p.rig.controller->isControllable);
    EXPECT_FALSE(p.rig.look->enabled());
    EXPECT_TRUE(p.death_camera->isFalling);
    // This death starts the camera at fallSpeed, unlike the shooter's death, where the sink starts
    // from speed 0.
    EXPECT_FLOAT_EQ(p.death_camera->currentVelocity, p.death_camera->fallSpeed);
    EXPECT_TRUE(log.contains(LogLevel::Info, "send Ondrel event level fail Level_3"));
    const auto fails = p.analytics->events(AnalyticsEventKind::Progression);
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0].status, ProgressionStatus::Fail);
    EXPECT_EQ(fails[0].name, "Level_3");
}

TEST(HealthManager, OnlyTheOneSceneLevelGameNeedsItsLevelManagerForTheReport) {
    // Velmora_Dustrel reaches the level manager through its Instance; the other games probe for
    // it and report only when it is there.
    struct Case {
        GameType type;
        bool level_manager;
        bool raises;
        bool reported;
    };
    const Case cases[] = {
        {GameType::Velmora_Dustrel, false, true, false},
        {GameType::Useless, false, false, false},
        {GameType::Velmora_Quillet, false, false, false},
        {GameType::Useless, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "game type " << static_cast<int>(c.type) << " level manager " << c.level_manager);
        Runtime rt;
        FirstPersonPlayer p(rt, c.level_manager);
        p.game->gameType = c.type;
        LogCapture log;
        if (c.raises) {
            EXPECT_THROW(p.health->takeDamage(1000), MissingReferenceError);
        } else {
            EXPECT_NO_THROW(p.health->takeDamage(1000));
            EXPECT_TRUE(log.texts(LogLevel::Error).empty());
        }
        EXPECT_TRUE(p.death_camera->isFalling) << "the steps before the report are done";
        EXPECT_EQ(p.analytics->events(AnalyticsEventKind::Progression).size(), c.reported ? 1u : 0u);
    }
}

// Fixes the order of the death steps: the dead flag, the screen and the frozen controls come
// before the camera, and the report comes after it. A missing camera throws, so the report is
// never reached.
TEST(HealthManager, AMissingManagerEndsTheDeathThereWithTheEarlierStepsDone) {
    Runtime rt;
    FirstPersonPlayer p(rt);
    // The camera has to be gone before the damage, so it is destroyed at once.
    rt.destroy_now(p.death_camera->object());
    EXPECT_THROW(p.health->takeDamage(1000), MissingReferenceError);
    EXPECT_TRUE(p.health->isDead);
    EXPECT_TRUE(p.dead_canvas->active_self());
    EXPECT_FALSE(p.rig.controller->isControllable);
    EXPECT_FALSE(p.rig.look->enabled());
    EXPECT_TRUE(p.analytics->events(AnalyticsEventKind::Progression).empty());
}

// D and T share keys with strafing and the server-time test key: off unless switched on.
TEST(HealthManager, TestKeysActOnlyWithTheSwitchOn) {
    Runtime rt;
    FirstPersonPlayer p(rt);
    InputState& input = InputState::of(rt);
    input.feed().tap(Key::D);
    rt.run_frames(2, kFrame);
    input.feed().tap(Key::T);
    rt.run_frames(2, kFrame);
    EXPECT_FALSE(p.health->isDead);
    EXPECT_EQ(p.health->health, 100);
    // The bar keeps its own count apart from the health, so both are checked here and after each
    // later key.
    EXPECT_EQ(p.bar->currentHealth, 100);

    p.health->enable_test_keys = true;
    input.feed().tap(Key::T);
    rt.run_frames(2, kFrame);
    // One press of T takes 10 from the health and 10 from the bar.
    EXPECT_EQ(p.health->health, 90);
    EXPECT_EQ(p.bar->currentHealth, 90);
    EXPECT_EQ(p.bar->health_bar_Text->text(), "90/200");
    input.feed().tap(Key::D);
    rt.run_frames(2, kFrame);
    EXPECT_TRUE(p.health->isDead);
    input.feed().tap(Key::T);
    rt.run_frames(2, kFrame);
    // The bar goes from 90 to 80, which also shows that the kill by D left it alone. The dead
    // health ignores the hit, but the bar has no such check.
    EXPECT_EQ(p.bar->currentHealth, 80) << "T still lowers the bar of a dead player";
}

TEST(PlayerHealth, DamageIsRoundedHalfToEven) {
    struct Case {
        float start;
        float damage;
        float after;
        bool dead;
    };
    const Case cases[] = {
        {100.0f, 0.5f, 100.0f, false},
        {100.0f, 1.5f, 98.0f, false},
        {100.0f, 2.5f, 98.0f, false},
        {100.0f, 3.5f, 96.0f, false},
        {100.0f, -2.5f, 102.0f, false},  // heals, past the maximum
        {1.0f, 0.4f, 1.0f, false},
        {1.0f, 0.6f, 0.0f, true},
        {100.0f, 1e30f, 100.0f - 2147483647.0f, true},  // the whole number saturates
    };
    for (const Case& c : cases) {
        Runtime rt;
        ShooterPlayer p(rt);
        p.health->currentHealth = c.start;
        p.health->takeDamage(c.damage);
        // In the saturating case neighbouring floats are 128 apart, so the result can only be
        // compared with a float tolerance.
        EXPECT_FLOAT_EQ(p.health->currentHealth, c.after) << c.start << " - " << c.damage;
        EXPECT_EQ(p.health->isDead, c.dead) << c.start << " - " << c.damage;
    }
}

// A shooter death acts in two stages. Controls, gun, IK and animator stop within the takeDamage()
// call, and the revive offer follows after 2 s of game time.
TEST(PlayerHealth, ShooterDeathRagdollsStopsTheGunAndOffersTheReviveTwoSecondsLater) {
    Runtime rt;
    ShooterPlayer p(rt, 2);
    ASSERT_FLOAT_EQ(p.health->currentHealth, 100.0f);
    ASSERT_EQ(p.bar->health_bar_Text->text(), "100/100");
    LogCapture log;
    p.health->takeDamage(150.0f);

    EXPECT_TRUE(log.contains(LogLevel::Info, "die"));
    EXPECT_TRUE(p.health->isDead);
    EXPECT_TRUE(p.rig.look->lockLook);
    EXPECT_FALSE(p.rig.controller->can_move);
    EXPECT_FALSE(p.gun->canShoot);
    EXPECT_FALSE(p.gun->enabled());
    // The IK weights drop to 0, the limb stops being kinematic and the animator is switched off,
    // so physics alone moves the body.
    EXPECT_FLOAT_EQ(p.aim->position_weight(), 0.0f);
    EXPECT_FLOAT_EQ(p.body->position_weight(), 0.0f);
    EXPECT_FALSE(p.limb->is_kinematic());
    EXPECT_FALSE(p.animator->enabled());

    rt.run_for(1.0, kFrame);
    // The 5 s at time scale 0 do not count. Game time is 1.0 s before them and 2.1 s at the last
    // check, just past the 2 s delay.
    rt.set_time_scale(0.0f);
    rt.run_for(5.0, kFrame);
    EXPECT_FALSE(log.contains(LogLevel::Info, "Countdown started.")) << "time scale 0 holds the call";
    rt.set_time_scale(1.0f);
    rt.run_for(1.1, kFrame);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Countdown started."));
    EXPECT_EQ(p.revive->revivve_object.get(), p.rig.player);
    EXPECT_FALSE(p.level->level_ended());
}

TEST(PlayerHealth, OnLevelFourTheDeathFailsTheLevelWithoutARevive) {
    Runtime rt;
    ShooterPlayer p(rt, 4);
    LogCapture log;
    p.health->takeDamage(100.0f);
    // The two runs bracket the same 2 s delay: at 1.9 s nothing has happened, and at 2.1 s the
    // level has ended.
    rt.run_for(1.9, kFrame);
    EXPECT_FALSE(p.level->level_ended());
    rt.run_for(0.2, kFrame);
    EXPECT_TRUE(p.level->level_ended());
    EXPECT_FALSE(log.contains(LogLevel::Info, "Countdown started."));
}

TEST(PlayerHealth, ReviveRestoresLookMovementGunIkRagdollCameraAndAFullBar) {
    Runtime rt;
    ShooterPlayer p(rt, 2);
    Transform& cam = p.death_camera->transform();
    // The resting pose is saved before any damage, because revive has to bring back exactly this
    // pose.
    const Vec3 rest_position = cam.local_position();
    const Quat rest_rotation = cam.local_rotation();
    // The first hit leaves 40 and the second takes the health to -20, so death comes with the
    // second. The bar is lowered by hand in between, which gives revive something to refill.
    p.health->takeDamage(60.0f);
    p.bar->Apply_Damage_to_2d_health_bar_slider(60.0f);
    p.health->takeDamage(60.0f);
    rt.run_for(1.0, kFrame);
    ASSERT_LT(cam.local_position().y, rest_position.y) << "the camera sank";

    p.health->revive();
    EXPECT_FALSE(p.health->isDead);
    EXPECT_FLOAT_EQ(p.health->currentHealth, 100.0f);
    EXPECT_FALSE(p.rig.look->lockLook);
    EXPECT_TRUE(p.rig.controller->can_move);
    EXPECT_TRUE(p.gun->canShoot);
    EXPECT_TRUE(p.gun->enabled());
    EXPECT_TRUE(p.animator->enabled());
    EXPECT_FLOAT_EQ(p.aim->position_weight(), 1.0f);
    EXPECT_FLOAT_EQ(p.body->position_weight(), 1.0f);
    EXPECT_TRUE(p.limb->is_kinematic());
    EXPECT_EQ(p.bar->health_bar_Text->text(), "100/100");
    EXPECT_FLOAT_EQ(p.bar_front->value(), 1.0f);

    // One frame runs before the camera is checked, so a sink that was still going would show as a
    // moved camera.
    rt.step(kFrame);
    EXPECT_EQ(cam.local_position(), rest_position);
    EXPECT_FLOAT_EQ(maths::angle(cam.local_rotation(), rest_rotation), 0.0f);
    EXPECT_FLOAT_EQ(p.death_camera->currentVelocity, 0.0f);

    // A second death sinks from rest at the starting speed again, not at the old one.
    p.health->takeDamage(200.0f);
    rt.step(kFrame);
    // After one frame the speed equals a single frame's gain, which is only possible if it started
    // from 0. Speed left over from the first sink would be far larger.
    EXPECT_NEAR(p.death_camera->currentVelocity, p.death_camera->acceleration * static_cast<float>(kFrame),
                1e-6f);
}

// Level 4 is chosen because a shooter death there would end the level after 2 s. With another game
// type, 3 s pass and the level goes on.
TEST(PlayerHealth, OutsideTheShooterADeathOnlyFreezesLookMoveAndShot) {
    Runtime rt;
    ShooterPlayer p(rt, 4);
    p.game->gameType = GameType::Harvoc_Fight;
    LogCapture log;
    p.health->takeDamage(100.0f);
    EXPECT_TRUE(p.health->isDead);
    EXPECT_TRUE(p.rig.look->lockLook);
    EXPECT_FALSE(p.gun->canShoot);
    // The gun may not shoot but stays enabled, and the limb stays kinematic, so there is no
    // ragdoll and the animator keeps running.
    EXPECT_TRUE(p.gun->enabled());
    EXPECT_TRUE(p.animator->enabled());
    EXPECT_TRUE(p.limb->is_kinematic());
    rt.run_for(3.0, kFrame);
    EXPECT_FALSE(p.level->level_ended());
    p.health->init();
    EXPECT_TRUE(p.health->isDead) << "only the shooter's init brings it back";
}

// One trigger has to find both health components on the same object and kill each of them.
TEST(KillVolume, KillsThroughBothHealthsAndLowersOnlyTheSliderBar) {
    Runtime rt;
    ShooterPlayer p(rt, 2);
    // The HealthManager added below opens this screen when it dies, and a missing manager would
    // make its death throw.
    rt.create_object("DeadScreen").add<Show_Dead_UI>();
    Object& player = *p.rig.player;
    auto& fps = player.add<Brask::Player::HealthManager>();
    auto& image_bar = rt.create_object("ImageBar").add<Health_UI_Bar_2D_Space_Manager>();
    image_bar.currentHealth = 100;
    player.add<SphereCollider>();

    Object& other = rt.create_object("Crate");
    other.add<SphereCollider>();
    auto& crate_health = other.add<Player_Health>();  // on a layer the volume ignores
    crate_health.health_UI_Bar_2D_Ui_Slider_Manager =
        &rt.create_object("CrateBar").add<Health_UI_Bar_2D_ui_Slider_Manager>();

    Object& volume = rt.create_object("Abyss");
    // The volume waits 500 units down. Its box reaches only 30 units each way, so it touches
    // nobody while the scene starts up.
    volume.transform().set_position({0.0f, -500.0f, 0.0f});
    volume.add<BoxCollider>().set_size({60.0f, 60.0f, 60.0f});
    volume.get<BoxCollider>()->set_trigger(true);
    volume.add<RigidBody>().set_kinematic(true);
    // The mask has one bit per layer, and only the player's bit is set here.
    volume.add<Brask::Systems::Player_OutOfBoundary_Death_Trigger>().triggerLayerMask =
        1u << feedback_scene::kPlayerLayer;
    rt.step(kFrame);

    // The crate sits 3 units from the player, well inside the 30 units the box reaches, so only
    // its layer can spare it.
    other.transform().set_position(player.transform().position() + Vec3{3.0f, 0.0f, 0.0f});
    volume.transform().set_position(player.transform().position());
    // Moving the volume kills nobody by itself. Physics needs frames to notice the overlap and
    // report it to the trigger.
    rt.run_frames(4, kFrame);
    EXPECT_TRUE(fps.isDead);
    EXPECT_TRUE(p.health->isDead);
    EXPECT_EQ(p.bar->health_bar_Text->text(), "0/100");
    EXPECT_EQ(image_bar.currentHealth, 100) << "the image bar is not lowered";
    EXPECT_FALSE(crate_health.isDead);
    EXPECT_FLOAT_EQ(crate_health.currentHealth, 100.0f);
}
