// The mover's stamina with its bar, the head-bob clips, ladders and water, on small physics
// scenes with scripted keys.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/anim/clip_animation.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/media/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "game/player/controller/long_press_handler.h"
#include "game/player/controller/player_controller.h"
#include "tests/fixtures/player_level.h"
#include "tests/fixtures/player_scene.h"

using namespace engine;
using namespace player_scene;

namespace {

InputFeed& feed(Runtime& rt) { return InputState::of(rt).feed(); }

using Level = PlayerLevel;

// Passed to Level as its setup step, which runs before the controller starts, so the start already
// sees stamina switched on.
void with_stamina(Level& l) { l.pc().controllerFeatures.enableStamina = true; }

}  // namespace

// ---- stamina --------------------------------------------------------------------------------

TEST(PlayerStamina, RunningDrainsItShowsTheBarThenRegainsAfterTheWaitAndHidesIt) {
    Level level({}, with_stamina);
    PlayerController& pc = level.pc();
    EXPECT_FLOAT_EQ(pc.currentStamina, 1.0f);
    EXPECT_FLOAT_EQ(level.rig.stamina_bar->max_value(), 1.0f);
    feed(level.rt).press(Key::LeftShift);
    feed(level.rt).press(Key::W);
    // Half a second of running: stamina is partly used and the bar is on, but its fade has not
    // finished.
    level.frames(30);
    EXPECT_TRUE(pc.isRunning);
    EXPECT_TRUE(pc.isStaminaShown);
    EXPECT_TRUE(level.bar().active_self());
    EXPECT_GT(level.bar_alpha(), 0.3f) << "fading in";
    // 90 frames of running in all are enough to empty one unit of stamina. Both keys are still
    // held, so the player goes on at the walking speed of 3.
    level.frames(60);
    EXPECT_FLOAT_EQ(pc.currentStamina, 0.0f);
    EXPECT_FALSE(pc.RunPressed) << "drained: the run request is dropped";
    EXPECT_FALSE(pc.isRunning);
    EXPECT_NEAR(pc.velMagnitude, 3.0f, 0.2f);
    EXPECT_NEAR(level.bar_alpha(), 1.0f, 1e-5f);

    feed(level.rt).release(Key::LeftShift);
    // A frame between release and press makes the second press a fresh one. Without it the test
    // would not reach the case of asking to run on empty stamina.
    level.frames(1);
    feed(level.rt).press(Key::LeftShift);
    level.frames(1);
    EXPECT_FALSE(pc.RunPressed) << "pressing with nothing left does not run";
    feed(level.rt).release(Key::LeftShift);

    // 100 frames are 1.67 s after the last release, and 30 more take it past the 2 s wait. The
    // window of 0.2 to 0.8 allows for the exact frame on which the refill starts.
    level.frames(100);
    EXPECT_FLOAT_EQ(pc.currentStamina, 0.0f) << "still inside the 2 s wait";
    level.frames(30);
    EXPECT_GT(pc.currentStamina, 0.2f) << "refilling at one unit per second";
    EXPECT_LT(pc.currentStamina, 0.8f);
    // Stepping one frame at a time stops on the frame that fills the stamina, where the shown flag
    // must already be off although the bar is still fading. The limit of 60 makes a refill that
    // never ends fail below and not hang.
    for (int i = 0; i < 60 && pc.currentStamina < 1.0f; ++i) level.frames(1);
    EXPECT_FLOAT_EQ(pc.currentStamina, 1.0f);
    EXPECT_FALSE(pc.isStaminaShown);
    level.frames(30);
    EXPECT_FALSE(level.bar().active_self()) << "faded out and switched off when full";
    EXPECT_NEAR(level.bar_alpha(), 0.0f, 1e-4f);
}

TEST(PlayerStamina, AJumpCostsStaminaAndWaitsForEnoughOfIt) {
    Level level({}, with_stamina);
    feed(level.rt).tap(Key::Space);
    level.frames(2);
    EXPECT_FALSE(level.pc().isGrounded);
    // A jump costs the whole unit, taking stamina from 1 to 0 at take-off.
    EXPECT_FLOAT_EQ(level.pc().currentStamina, 0.0f);
    EXPECT_TRUE(level.pc().isStaminaShown);
    // 80 frames, or 1.33 s, are long enough to land but shorter than the 2 s wait, so nothing has
    // been regained when the second jump is asked for.
    level.frames(80);
    // Without ground contact the next jump would fail for another reason than stamina, so the test
    // stops here if the player has not landed.
    ASSERT_TRUE(level.pc().isGrounded);
    feed(level.rt).tap(Key::Space);
    level.frames(3);
    EXPECT_TRUE(level.pc().isGrounded) << "not enough stamina for a second jump";
}

TEST(PlayerStamina, OffItNeverShowsTheBarAndJumpsAreFreeWhileTheMaximumCoversTheCost) {
    Options o;
    o.bar_canvas_group = false;
    Level level(o);
    EXPECT_FALSE(level.bar().active_self()) << "hidden at start";
    feed(level.rt).press(Key::LeftShift);
    feed(level.rt).press(Key::W);
    // As long a run as the one that emptied the stamina in the first test; with the feature off it
    // must stay at 1.
    level.frames(90);
    feed(level.rt).tap(Key::Space);
    level.frames(2);
    EXPECT_FALSE(level.pc().isGrounded);
    EXPECT_FLOAT_EQ(level.pc().currentStamina, 1.0f);
    EXPECT_FALSE(level.bar().active_self());

    // The feature is off here too, yet the cost is still compared with the stamina held. A maximum
    // of 0.5 lies below it, so the request is refused.
    Level short_of_it({}, [](Level& l) { l.pc().staminaSettings.playerMaxStamina = 0.5f; });
    feed(short_of_it.rt).tap(Key::Space);
    short_of_it.frames(3);
    EXPECT_TRUE(short_of_it.pc().isGrounded) << "a maximum below the jump cost never jumps";
}

TEST(PlayerStamina, AMissingBarIsReportedButStaminaAndTheRestOfTheStartStillHold) {
    Options o;
    o.stamina_bar = false;
    o.device = DeviceType::Mobile;
    // Opened before the level is built, because the error is logged while the controller starts.
    LogCapture log;
    Level level(o, [](Level& l) {
        Object& run = l.rt.create_object("RunButton");
        run.add<LongPressHandler>();
        l.pc().runButton = &run;
        add_touch_controls(l.rt, l.rig);
    });
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_FLOAT_EQ(level.pc().currentStamina, 1.0f);
    // The run button's handler is taken after the bar is looked up, so finding it proves that a
    // missing bar did not end the start early.
    EXPECT_TRUE(level.pc().LongPressHandler_run) << "the start went on past the bar";
    level.pc().set_jump();
    level.frames(2);
    EXPECT_FALSE(level.pc().isGrounded) << "jumps still work";
}

TEST(PlayerStamina, RestoreAddsHundredthsUpToTheMaximum) {
    Level level;
    level.pc().currentStamina = 0.2f;
    // The amount is in hundredths: 50 adds 0.5 and gives 0.7, while 500 would add 5 and is cut to
    // the maximum of 1.
    level.pc().RestoreStamina(50.0f);
    EXPECT_FLOAT_EQ(level.pc().currentStamina, 0.7f);
    level.pc().RestoreStamina(500.0f);
    EXPECT_FLOAT_EQ(level.pc().currentStamina, 1.0f);
}

// ---- head bob -------------------------------------------------------------------------------

TEST(PlayerHeadBob, ClipsFollowIdleWalkRunAndTheAir) {
    // The tweak may be empty, which the loop checks before calling it, since calling an empty
    // std::function throws.
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::function<void(PlayerController&)> tweak;
        const char* arms;
        const char* camera;
    };
    const std::vector<Case> cases = {
        {"idle", {}, {}, "ArmsBreath", "CameraIdle"},
        {"walk", {Key::W}, {}, "ArmsWalk", "CameraWalk"},
        {"run", {Key::LeftShift, Key::W}, {}, "ArmsRun", "CameraRun"},
        {"steady arms", {Key::W}, [](PlayerController& p) { p.steadyArms = true; }, "ArmsIdle", "CameraIdle"},
        {"shaking keeps the last clips",
         {Key::W},
         [](PlayerController& p) { p.shakeCamera = true; },
         "ArmsBreath",
         "CameraIdle"},
    };
    for (const Case& c : cases) {
        Level level;
        // The idle clips get time to lead before anything changes. The shaking case depends on
        // this: it has to keep ArmsBreath and CameraIdle although W is held.
        level.frames(30);
        if (c.tweak) c.tweak(level.pc());
        for (Key k : c.keys) feed(level.rt).press(k);
        level.frames(60);
        EXPECT_EQ(leading_clip(*level.rig.arms_clips), c.arms) << c.name;
        EXPECT_EQ(leading_clip(*level.rig.camera_clips), c.camera) << c.name;
    }

    Options high;
    high.position = {0.0f, 40.0f, 0.0f};
    Runtime rt;
    floor(rt);
    PlayerRig rig = make_player(rt, high);
    // 40 frames are 0.67 s, in which a fall under a gravity of 48 covers about 11 of the 40 units,
    // so the player is still in the air.
    rt.run_frames(40, kFrame);
    EXPECT_FALSE(rig.controller->isGrounded);
    EXPECT_EQ(leading_clip(*rig.arms_clips), "ArmsIdle") << "airborne";
    EXPECT_EQ(leading_clip(*rig.camera_clips), "CameraIdle");
}

TEST(PlayerHeadBob, StartSetsLoopingAndTheClipSpeedsAndMissingClipsFailThere) {
    // The speeds are copied onto the clips once, at the start, so they have to be set in the setup
    // step.
    Level level({}, [](Level& l) {
        l.pc().cameraHeadBob.walkAnimSpeed = 1.5f;
        l.pc().armsHeadBob.breathAnimSpeed = 0.5f;
    });
    EXPECT_EQ(level.rig.camera_clips->wrap_mode(), WrapMode::Loop);
    EXPECT_FLOAT_EQ(level.rig.camera_clips->find("CameraWalk")->speed, 1.5f);
    EXPECT_FLOAT_EQ(level.rig.arms_clips->find("ArmsBreath")->speed, 0.5f);

    LogCapture log;
    // The name matches no clip. The log is opened first because the failure is reported during
    // this construction.
    Level broken({}, [](Level& l) { l.pc().armsHeadBob.armsRun = "NoSuchClip"; });
    EXPECT_FALSE(log.texts(LogLevel::Error).empty());
}

// ---- ladder and water -----------------------------------------------------------------------

TEST(PlayerLadder, ClimbsWithForwardInputWithoutGravity) {
    Level level;
    PlayerController& pc = level.pc();
    // State and contact are separate fields, both set by hand as the scene holds no ladder. The
    // state switches gravity off, and onLadder permits climbing.
    pc.movementState = MovementState::Ladder;
    pc.onLadder = true;
    const float start = level.position().y;
    feed(level.rt).press(Key::W);
    // Run and crouch are held as well, to show that the ladder state ignores both.
    feed(level.rt).press(Key::LeftShift);
    feed(level.rt).press(Key::LeftCtrl);
    level.frames(60);
    // The axis needs a few frames to pass 0.1, then 1.5 units per second.
    EXPECT_NEAR(level.position().y - start, 1.5f * (1.0f - 2.0f / 60.0f), 0.05f);
    EXPECT_FALSE(pc.isRunning);
    EXPECT_EQ(pc.characterState, CharacterState::Stand) << "no stance changes on a ladder";
    EXPECT_EQ(leading_clip(*level.rig.arms_clips), "ArmsIdle");
    feed(level.rt).release(Key::W);
    // The axis needs time to fall back to zero after the release, so the height is read after
    // these frames and not at once.
    level.frames(30);
    const float held = level.position().y;
    level.frames(30);
    EXPECT_FLOAT_EQ(level.position().y, held) << "hangs on the ladder";
    // The state stays Ladder while contact is lost. The height must match exactly, so neither the
    // held W nor gravity may act.
    pc.onLadder = false;
    feed(level.rt).press(Key::W);
    level.frames(30);
    EXPECT_FLOAT_EQ(level.position().y, held) << "not on the rungs: no climbing";
}

TEST(PlayerWater, WadesSlowlyJumpsLowerAndKeepsItsStance) {
    Level level;
    PlayerController& pc = level.pc();
    pc.isInWater = true;
    feed(level.rt).press(Key::LeftShift);
    feed(level.rt).press(Key::W);
    feed(level.rt).tap(Key::LeftCtrl);
    level.frames(90);
    EXPECT_FALSE(pc.isRunning);
    // Water holds the speed at 2, where the same keys give 7 on land and a plain walk gives 3.
    EXPECT_NEAR(pc.velMagnitude, 2.0f, 0.1f);
    EXPECT_EQ(pc.characterState, CharacterState::Stand);
    feed(level.rt).tap(Key::Space);
    level.frames(1);
    // The take-off speed is √(height × 2 × gravity). In water the height is 5, so √480 ≈ 21.9,
    // less one frame's gravity of 0.8, leaves 21.1.
    EXPECT_NEAR(pc.moveDirection.y, std::sqrt(5.0f * 96.0f) - 48.0f / 60.0f, 1e-3f);
}

TEST(PlayerWater, FoamFollowsTheSurfaceAndGoesTwoSecondsAfterLeaving) {
    Level level({}, [](Level& l) {
        l.pc().waterParticles = Prefab{"Foam", [](Object& root) { root.add<ParticleSystem>(); }};
    });
    PlayerController& pc = level.pc();
    pc.isInWater = true;
    pc.PlayerInWater(0.6f);
    ASSERT_TRUE(pc.foamParticles);
    Ref<ParticleSystem> foam = pc.foamParticles;
    EXPECT_EQ(foam->transform().position(), Vec3(level.position().x, 0.6f, level.position().z));
    level.frames(2);
    EXPECT_FALSE(foam->is_emitting()) << "standing still: no foam";
    feed(level.rt).press(Key::W);
    level.frames(15);
    EXPECT_TRUE(foam->is_emitting()) << "walking: the foam stopped while standing plays again";
    level.frames(45);
    pc.PlayerInWater(0.6f);
    EXPECT_EQ(pc.foamParticles.get(), foam.get()) << "one instance, moved along";
    EXPECT_NEAR(foam->transform().position().z, level.position().z, 1e-4f);

    pc.isInWater = false;
    level.frames(1);
    EXPECT_TRUE(pc.isFoamRemoved);
    EXPECT_FALSE(foam->is_emitting());
    level.frames(110);
    EXPECT_TRUE(foam);
    level.frames(15);
    EXPECT_FALSE(foam);
    EXPECT_FALSE(pc.isFoamRemoved);

    LogCapture log;
    pc.PlayerInWater(std::nanf(""));
    EXPECT_FALSE(pc.foamParticles) << "a non-finite surface places nothing";
    EXPECT_FALSE(log.texts(LogLevel::Warning).empty());
}
