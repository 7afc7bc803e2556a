// The player mover on small physics scenes with scripted input, on both device types: walking
// and running, the input threshold, the control locks, stances under ceilings, jumps, falls,
// slopes, wall ricochet and pushing loose bodies.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/media/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/player/controller/footsteps_controller.h"
#include "game/player/controller/joystick.h"
#include "game/player/controller/long_press_handler.h"
#include "game/player/controller/player_controller.h"
#include "game/player/controller/stabilize_kickback.h"
#include "tests/fixtures/player_level.h"
#include "tests/fixtures/player_scene.h"

using namespace engine;
using namespace player_scene;

namespace {

InputFeed& feed(Runtime& rt) { return InputState::of(rt).feed(); }

// Carries nothing but a screen position, the rest of the event keeping its defaults. The stick
// tests use it to press without going through the touch feed.
PointerEvent pointer_at(Vec2 position) {
    PointerEvent e;
    e.position = position;
    return e;
}

using Level = PlayerLevel;

// Degrees the kickback spring is turned away from rest.
float kick_angle(const PlayerRig& rig) {
    // The angle has no sign, so it shows how far the spring is turned but not which way.
    return maths::angle(rig.base_kick->transform().local_rotation(), maths::kIdentity);
}

}  // namespace

// ---- walking and running --------------------------------------------------------------------

TEST(PlayerMover, IdleOnFlatGroundReadsNoSpeed) {
    Level level;
    // The level has already set the player down. Without ground contact the readings below would
    // describe a fall.
    ASSERT_TRUE(level.pc().isGrounded);
    level.frames(30);
    EXPECT_NEAR(level.pc().velMagnitude, 0.0f, 0.05f) << "the anti-bump push into the floor is not speed";
    EXPECT_NEAR(level.position().y, kRestHeight, 0.02f);
    EXPECT_TRUE(level.pc().IsGrounded());
}

TEST(PlayerMover, DesktopKeysWalkAndRunForwardOnly) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        float speed;
        bool running;
    };
    // The two axes are not normalised together, so a diagonal walk is √2 times faster, about 4.24.
    // Running needs forward input; with sideways or backward keys the held Shift changes nothing.
    const std::vector<Case> cases = {
        {"forward", {Key::W}, 3.0f, false},
        {"diagonal", {Key::W, Key::D}, 3.0f * std::sqrt(2.0f), false},
        {"backward", {Key::S}, 3.0f, false},
        {"run forward", {Key::LeftShift, Key::W}, 7.0f, true},
        {"run sideways walks", {Key::LeftShift, Key::D}, 3.0f, false},
        {"run backward walks", {Key::LeftShift, Key::S}, 3.0f, false},
    };
    for (const Case& c : cases) {
        // A new level for each case, as keys still held and speed still left would carry over.
        Level level;
        for (Key k : c.keys) feed(level.rt).press(k);
        level.frames(90);
        EXPECT_NEAR(level.pc().velMagnitude, c.speed, 0.1f) << c.name;
        EXPECT_EQ(level.pc().isRunning, c.running) << c.name;
        // This is not the measured speed over the run speed: the diagonal case moves at 4.24,
        // which would give 0.61, yet 3/7 ≈ 0.43 is expected for it as for the other walks.
        EXPECT_NEAR(level.pc().GetNormalizedSpeed(), c.running ? 1.0f : 3.0f / 7.0f, 0.02f) << c.name;
    }
}

TEST(PlayerMover, TouchStickAndKeyboardAxesAddOnMobile) {
    Options o;
    o.device = DeviceType::Mobile;
    TouchControls controls;
    // The controls are added in the setup step, before the controller starts, and handed out
    // through the captured variable so the test can press them.
    Level level(o, [&](Level& l) { controls = add_touch_controls(l.rt, l.rig); });
    // The stick is centred on (300, 300) and reaches full tilt at 100 px, so 60 px up give 0.6.
    controls.stick->on_pointer_down(pointer_at({300.0f, 360.0f}));  // 0.6 forward
    level.frames(30);
    EXPECT_NEAR(level.pc().inputY, 0.6f, 1e-4f);
    EXPECT_NEAR(level.pc().velMagnitude, 3.0f * 0.6f, 0.05f) << "the stick is not normalised";
    feed(level.rt).press(Key::W);
    // After the keyboard axis has risen to 1 the sum is 1.6. It is not cut to 1, and the speed
    // becomes 3 × 1.6 = 4.8.
    level.frames(60);
    EXPECT_NEAR(level.pc().inputY, 1.6f, 1e-4f);
    EXPECT_NEAR(level.pc().velMagnitude, 3.0f * 1.6f, 0.05f);
}

TEST(PlayerMover, InputBelowTheThresholdIsDroppedAndStoredAsZero) {
    Options o;
    o.device = DeviceType::Mobile;
    TouchControls controls;
    Level level(o, [&](Level& l) { controls = add_touch_controls(l.rt, l.rig); });
    const Vec3 start = level.position();
    // 40 px from the centre give 0.4, which is dropped, while the 0.6 of the test above passes.
    // The raw inputY keeps its 0.4; the zero appears in inputMovement, the value the move uses.
    controls.stick->on_pointer_down(pointer_at({300.0f, 340.0f}));  // 0.4 forward
    level.frames(30);
    EXPECT_NEAR(level.pc().inputY, 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(level.pc().inputMovement.y, 0.0f);
    EXPECT_NEAR(level.position().z, start.z, 1e-3f);
}

TEST(PlayerMover, TouchesDriveTheStickAndTheRunZoneIntoARun) {
    Options o;
    o.device = DeviceType::Mobile;
    Level level(o, [](Level& l) { add_touch_controls(l.rt, l.rig); });
    feed(level.rt).touch_begin(0, {300.0f, 300.0f});
    level.frames(1);
    // 90 px up tilt the stick to 0.9, strong forward input that still lies short of the run zone.
    feed(level.rt).touch_move(0, {300.0f, 390.0f});
    level.frames(30);
    EXPECT_FALSE(level.pc().isRunning) << "forward, but outside the run zone";
    // 170 px are beyond the stick's reach and inside the run zone. The tilt is held at 1, so the
    // speed is 7 and not more.
    feed(level.rt).touch_move(0, {300.0f, 470.0f});
    level.frames(60);
    EXPECT_TRUE(level.pc().RunPressed);
    EXPECT_TRUE(level.pc().isRunning);
    EXPECT_NEAR(level.pc().velMagnitude, 7.0f, 0.1f);
    // Lifting the finger centres the stick but leaves the run request set. Running needs forward
    // input as well, so the player stops all the same.
    feed(level.rt).touch_end(0);
    level.frames(30);
    EXPECT_TRUE(level.pc().RunPressed) << "the run zone flag outlives the release";
    EXPECT_FALSE(level.pc().isRunning) << "but the released stick gives no forward input";
    EXPECT_NEAR(level.pc().velMagnitude, 0.0f, 0.05f);
}

TEST(PlayerMover, TheRunButtonRunsOnceLongPressed) {
    Options o;
    o.device = DeviceType::Mobile;
    TouchControls controls;
    LongPressHandler* button = nullptr;
    Level level(o, [&](Level& l) {
        controls = add_touch_controls(l.rt, l.rig);
        Object& run = l.rt.create_object("RunButton");
        button = &run.add<LongPressHandler>();
        button->holdTime = 0.25f;
        l.pc().runButton = &run;
        // Selects the button as the source of the run request in place of the stick's run zone.
        l.pc().runningdetect = Runningdetect::run_button;
    });
    EXPECT_EQ(level.pc().LongPressHandler_run.get(), button) << "taken at start on touch devices";
    // Full forward tilt, because the button alone requests a run but moves nobody.
    controls.stick->on_pointer_down(pointer_at({300.0f, 400.0f}));
    button->on_pointer_down({});
    // Ten frames are 0.167 s, below the 0.25 s hold, so the request must not be there yet.
    level.frames(10);
    EXPECT_FALSE(level.pc().RunPressed);
    level.frames(60);
    EXPECT_TRUE(level.pc().isRunning);
    // Unlike the stick's run zone, the button withdraws the request when it is let go.
    button->on_pointer_up({});
    level.frames(2);
    EXPECT_FALSE(level.pc().RunPressed);
}

TEST(PlayerMover, DesktopZoomWalksAtCrouchSpeedAndStopsARun) {
    Level level;
    feed(level.rt).press(Key::LeftShift);
    feed(level.rt).press(Key::W);
    feed(level.rt).press(MouseButton::Right);
    level.frames(60);
    EXPECT_TRUE(level.pc().ZoomPressed);
    EXPECT_FALSE(level.pc().isRunning);
    // Zooming limits the speed to 2, although Shift and W alone would give 7.
    EXPECT_NEAR(level.pc().velMagnitude, 2.0f, 0.1f);
    feed(level.rt).release(MouseButton::Right);
    // Shift has stayed down throughout, so the run resumes when the zoom ends, without a new
    // press.
    level.frames(60);
    EXPECT_FALSE(level.pc().ZoomPressed);
    EXPECT_NEAR(level.pc().velMagnitude, 7.0f, 0.1f);
}

TEST(PlayerMover, WithoutTheScriptHubCreationStopsAtTheLookupAndLeavesNoGravity) {
    Runtime rt;
    LogCapture log;
    Object& player = rt.create_object("Player");
    // The controller gets a mover that needs no physics, so the missing script hub is what stops
    // its creation.
    player.add<ScriptedMover>();
    auto& pc = player.add<PlayerController>();
    EXPECT_TRUE(log.contains(LogLevel::Error, "The singleton reference to a ScriptManager does not found!"));
    // Gravity is set after the hub lookup. When the lookup fails it keeps its zero, which shows
    // where creation stopped.
    EXPECT_FLOAT_EQ(pc.gravity, 0.0f);
}

// ---- control locks --------------------------------------------------------------------------

TEST(PlayerMover, CanMoveFalseHangsInTheAirAndIgnoresInput) {
    Options o;
    o.position = {0.0f, 6.0f, 0.0f};
    Runtime rt;
    floor(rt);
    PlayerRig rig = make_player(rt, o);
    // Ten frames let the player pick up falling speed, so the lock has to halt a motion already
    // under way.
    rt.run_frames(10, kFrame);
    rig.controller->can_move = false;
    const Vec3 held = rig.player->transform().position();
    feed(rt).press(Key::W);
    feed(rt).tap(Key::Space);
    rt.run_frames(30, kFrame);
    // Exact equality is intended: with can_move off there is no move at all, not even a small one
    // from gravity.
    EXPECT_EQ(rig.player->transform().position(), held);
    rig.controller->can_move = true;
    // Releasing the lock lets the fall go on, and 1.5 s are ample for a drop of less than 6 units.
    rt.run_frames(90, kFrame);
    EXPECT_TRUE(rig.controller->isGrounded);
}

TEST(PlayerMover, WithoutControlGravityStillActsButNoInputStanceOrJump) {
    Options o;
    o.position = {0.0f, 3.0f, 0.0f};
    Runtime rt;
    floor(rt);
    PlayerRig rig = make_player(rt, o);
    // This lock differs from can_move: the mover still runs and gravity acts, but keys and
    // requests are not taken.
    rig.controller->isControllable = false;
    feed(rt).press(Key::W);
    feed(rt).press(Key::LeftCtrl);
    rt.run_frames(60, kFrame);
    EXPECT_TRUE(rig.controller->isGrounded);
    EXPECT_NEAR(rig.player->transform().position().z, 0.0f, 1e-3f);
    EXPECT_EQ(rig.controller->characterState, CharacterState::Stand);
    // A request made through the public call is refused as well, and not just one made by key.
    rig.controller->set_jump();
    rt.run_frames(10, kFrame);
    EXPECT_NEAR(rig.player->transform().position().y, kRestHeight, 0.02f);
}

// ---- stances --------------------------------------------------------------------------------

TEST(PlayerMover, CrouchNeedsHeadroomAboveTheThresholdAndLocksEitherWay) {
    struct Case {
        float headroom;
        CharacterState after;
    };
    // The two headrooms lie on either side of the threshold, so 1.65 allows the crouch and 1.55
    // refuses it.
    for (const Case& c : {Case{1.65f, CharacterState::Crouch}, Case{1.55f, CharacterState::Stand}}) {
        Level level;
        // With nothing overhead the check reports its full reach of 3. A smaller value here would
        // mean it had hit the floor or the player.
        EXPECT_FLOAT_EQ(level.pc().CheckDistance(), 3.0f)
            << "the floor under the start sphere does not count";
        level.ceiling(c.headroom);
        EXPECT_NEAR(level.pc().CheckDistance(), c.headroom, 0.01f);
        feed(level.rt).press(Key::LeftCtrl);
        level.frames(1);
        EXPECT_EQ(level.pc().characterState, c.after) << c.headroom;
        EXPECT_TRUE(level.pc().antiSpam) << "the lock starts also when the stance stays";
        if (c.after == CharacterState::Crouch) {
            // Height and centre change together so that the feet stay in place: half of 1.4 below
            // -0.3 is -1. The prone shape of 0.6 around -0.7 ends at -1 too. With one changed
            // alone, the player would sink or hover.
            EXPECT_FLOAT_EQ(level.rig.mover->height(), 1.4f);
            EXPECT_EQ(level.rig.mover->centre(), Vec3(0.0f, -0.3f, 0.0f));
            // A fall hurts sooner from a crouch: the standing threshold is 8, as the
            // exact-threshold test shows.
            EXPECT_FLOAT_EQ(level.pc().fallDamageThreshold, 4.0f);
        }
        // 31 frames are 0.517 s, just over the 0.5 s for which the lock holds.
        level.frames(31);
        EXPECT_FALSE(level.pc().antiSpam) << "0.5 s later";
    }
}

TEST(PlayerMover, DeactivatingThePlayerDuringTheLockDoesNotLeaveItLocked) {
    Level level;
    feed(level.rt).tap(Key::LeftCtrl);
    level.frames(1);
    ASSERT_TRUE(level.pc().antiSpam);
    // Deactivation interrupts the timed wait that would have lifted the lock. Left set, the flag
    // would block stance requests for good.
    level.rig.player->set_active(false);
    // Two frames are far less than 0.5 s, so the lock cannot have run out by itself.
    level.frames(2);
    level.rig.player->set_active(true);
    EXPECT_FALSE(level.pc().antiSpam);
    feed(level.rt).tap(Key::LeftCtrl);
    level.frames(1);
    EXPECT_EQ(level.pc().characterState, CharacterState::Stand) << "the next request is taken";
}

TEST(PlayerMover, ProneTakesNoHeadroomAndSwallowsTheFollowingCrouchRequest) {
    Level level;
    feed(level.rt).tap(Key::P);
    level.frames(1);
    EXPECT_EQ(level.pc().characterState, CharacterState::Prone);
    EXPECT_FLOAT_EQ(level.rig.mover->height(), 0.6f);
    EXPECT_EQ(level.rig.mover->centre(), Vec3(0.0f, -0.7f, 0.0f));
    // One frame later the same P press turns up as a crouch request. Without the lock it would
    // pull the player out of prone at once.
    level.frames(1);
    EXPECT_TRUE(level.pc().CrouchPressed) << "a P press asks to crouch in the next frame";
    EXPECT_EQ(level.pc().characterState, CharacterState::Prone) << "which the lock swallows";

    feed(level.rt).tap(Key::P);
    level.frames(2);
    EXPECT_EQ(level.pc().characterState, CharacterState::Prone) << "a second P within 0.5 s is ignored";

    // More than 30 frames have passed since the first P, so the lock is over and this press
    // counts. From prone it leads to standing.
    level.frames(30);
    feed(level.rt).tap(Key::P);
    level.frames(1);
    EXPECT_EQ(level.pc().characterState, CharacterState::Stand);
}

TEST(PlayerMover, CrouchedJumpUnderACeilingStaysPendingUntilThereIsRoom) {
    Level level;
    feed(level.rt).press(Key::LeftCtrl);
    // Longer than the 0.5 s lock, so the requests below are judged by headroom alone.
    level.frames(40);
    ASSERT_EQ(level.pc().characterState, CharacterState::Crouch);
    Object& low = level.ceiling(1.4f);
    // The reference is kept so that the ceiling can be removed later in the test.
    Ref<Object> ceiling(low);
    level.frames(1);
    feed(level.rt).release(Key::LeftCtrl);
    // The other Ctrl key makes a fresh request, as the left one had been held since the crouch.
    feed(level.rt).press(Key::RightCtrl);
    level.frames(1);
    EXPECT_EQ(level.pc().characterState, CharacterState::Crouch) << "no room to stand";

    // The refused request started the lock too, so it has to run out before the jump is tried.
    level.frames(40);
    level.pc().set_jump();
    level.frames(10);
    EXPECT_EQ(level.pc().characterState, CharacterState::Crouch);
    EXPECT_TRUE(level.pc().JumpPressed) << "the request stays";
    EXPECT_TRUE(level.pc().isGrounded);

    level.rt.destroy(*ceiling);
    // The pending jump is spent first on standing up, which starts the stance lock. The take-off
    // itself waits for the frame checked next.
    level.frames(2);
    EXPECT_EQ(level.pc().characterState, CharacterState::Stand) << "stands up through the jump request";
    EXPECT_TRUE(level.pc().antiSpam);
    level.frames(1);
    EXPECT_FALSE(level.pc().isGrounded) << "and jumps on the next grounded frame";
}

// ---- jumps and falls ------------------------------------------------------------------------

TEST(PlayerMover, SpaceJumpsToTheJumpHeightAndLands) {
    Level level;
    LogCapture log;
    feed(level.rt).tap(Key::Space);
    level.frames(1);
    EXPECT_TRUE(log.contains("JUMP"));
    // Take-off at √(7 × 2 × 48) = √672, less this frame's gravity.
    EXPECT_NEAR(level.pc().moveDirection.y, std::sqrt(672.0f) - 48.0f / 60.0f, 1e-3f);
    // The highest point is sampled after each frame, as the player is back on the ground when the
    // loop ends.
    float apex = 0.0f;
    // A take-off at 25.9 against a gravity of 48 stays up for about 1.08 s, so 90 frames, or 1.5
    // s, include the landing.
    for (int i = 0; i < 90; ++i) {
        level.frames(1);
        apex = std::max(apex, level.position().y - kRestHeight);
    }
    EXPECT_NEAR(apex, 7.0f, 0.3f);
    EXPECT_TRUE(level.pc().isGrounded);
    EXPECT_FALSE(level.pc().JumpPressed) << "the Space release cleared it";
}

TEST(PlayerMover, ATouchJumpStaysRequestedUntilALandingClearsIt) {
    Options o;
    o.device = DeviceType::Mobile;
    Level level(o, [](Level& l) { add_touch_controls(l.rt, l.rig); });
    // The touch request has no key release that could clear it, so the landing must do so, or the
    // player would jump again on each contact.
    level.pc().set_jump();
    level.frames(2);
    EXPECT_FALSE(level.pc().isGrounded);
    EXPECT_TRUE(level.pc().JumpPressed);
    level.frames(90);
    EXPECT_TRUE(level.pc().isGrounded);
    EXPECT_FALSE(level.pc().JumpPressed);
    EXPECT_FALSE(level.pc().isFalling) << "the landing that clears it also skips the fall check";
    // A request that survived the landing would have sent the player up again during these frames.
    level.frames(10);
    EXPECT_NEAR(level.position().y, kRestHeight, 0.02f) << "one jump only";
}

TEST(PlayerMover, AJumpAskedWhileAirborneIsDroppedAtTheLanding) {
    Options o;
    o.device = DeviceType::Mobile;
    o.position = {0.0f, 4.0f, 0.0f};
    Runtime rt;
    floor(rt);
    PlayerRig rig = make_player(rt, o);
    add_touch_controls(rt, rig);
    // Five frames put the player in the fall before the jump is asked for.
    rt.run_frames(5, kFrame);
    rig.controller->set_jump();
    // The landing comes after about a third of a second. A jump from there would last 1.08 s and
    // still be in the air at the end of this second.
    rt.run_frames(60, kFrame);
    EXPECT_TRUE(rig.controller->isGrounded);
    EXPECT_FALSE(rig.controller->JumpPressed);
    EXPECT_NEAR(rig.player->transform().position().y, kRestHeight, 0.02f);
}

TEST(PlayerMover, FallsGiveALandingSoundAndAKickByHeightAndStance) {
    struct Case {
        const char* name;
        float height;
        CharacterState stance;
        int one_shots;
        bool kick;
    };
    // Two limits matter. Above the small one a standing player lands with two sounds; above the
    // damage threshold, 8 when standing, the kick is added. Prone has a threshold below 5 and
    // makes no landing sound, so it gives a kick alone.
    const std::vector<Case> cases = {
        {"hard fall", 10.0f, CharacterState::Stand, 2, true},
        {"soft fall", 5.0f, CharacterState::Stand, 2, false},
        {"step down", 0.4f, CharacterState::Stand, 0, false},
        {"prone hard fall", 5.0f, CharacterState::Prone, 0, true},
    };
    for (const Case& c : cases) {
        Options o;
        // Starting at rest height plus the drop makes the distance fallen equal to the height in
        // the table.
        o.position = {0.0f, kRestHeight + c.height, 0.0f};
        Runtime rt;
        floor(rt);
        PlayerRig rig = make_player(rt, o);
        rig.footsteps->allowDefaultFootsteps = true;
        rig.footsteps->defaultFootsteps = {make_audio_clip("step_a", 0.2f), make_audio_clip("step_b", 0.2f)};
        if (c.stance == CharacterState::Prone) {
            // One frame runs first so that the controller has started before its stance is
            // changed; the stance then sets the threshold for the rest of the fall.
            rt.step(kFrame);
            rig.controller->SetPlayerState(CharacterState::Prone);
        }
        // The largest turn over the run is kept, because the spring has brought the angle back to
        // zero by the time it could be read at the end.
        float kick = 0.0f;
        for (int i = 0; i < 150; ++i) {
            rt.step(kFrame);
            kick = std::max(kick, kick_angle(rig));
        }
        EXPECT_TRUE(rig.controller->isGrounded) << c.name;
        EXPECT_EQ(rig.footsteps_audio->one_shot_count(), c.one_shots) << c.name;
        if (c.kick)
            EXPECT_GT(kick, 8.0f) << c.name;
        else
            EXPECT_LT(kick, 0.01f) << c.name;
        EXPECT_NEAR(kick_angle(rig), 0.0f, 0.5f) << c.name << ": the spring brings it back";
    }
}

TEST(PlayerMover, AFallOfExactlyTheThresholdGivesNothing) {
    struct Case {
        float distance;
        bool kick;
        int one_shots;
    };
    // Both limits are strict. At exactly 8 there is neither kick nor sound, since the softer
    // landing also ends below 8; 8.01 gives both. Likewise 0.5 is still silent while 4 gives two
    // sounds.
    for (const Case& c :
         {Case{8.0f, false, 0}, Case{8.01f, true, 2}, Case{4.0f, false, 2}, Case{0.5f, false, 0}}) {
        Options o;
        o.scripted_mover = true;
        Runtime rt;
        PlayerRig rig = make_player(rt, o);
        rig.footsteps->allowDefaultFootsteps = true;
        rig.footsteps->defaultFootsteps = {make_audio_clip("step", 0.2f)};
        // One scripted result serves one move. Twelve frames follow, so 20 results keep the player
        // on the ground throughout.
        for (int i = 0; i < 20; ++i) rig.scripted->script({MoverFlags::Below, Vec3{0.0f}, {}});
        rt.step(kFrame);
        PlayerController& pc = *rig.controller;
        // The fall is set up by hand: the distance is the highest point less the current height,
        // here c.distance - 0. This avoids the rounding of a simulated drop, which could never
        // land on exactly 8.
        pc.isFalling = true;
        pc.currPosition = Vec3{0.0f};
        pc.highestPoint = c.distance;
        rt.step(kFrame);
        EXPECT_FALSE(pc.isFalling);
        EXPECT_FLOAT_EQ(pc.fallDistance, c.distance);
        // Read straight after the landing frame, before the spring has taken the angle back.
        EXPECT_EQ(kick_angle(rig) > 0.1f, c.kick) << c.distance;
        // The count is read some frames later so that a second, delayed sound is included.
        rt.run_frames(10, kFrame);
        EXPECT_EQ(rig.footsteps_audio->one_shot_count(), c.one_shots) << c.distance;
    }
}

TEST(PlayerMover, JumpSoundsPlayFlatAndNeverRepeatAClip) {
    Level level({}, [](Level& l) {
        l.pc().controllerFeatures.enableJumpSounds = true;
        // Two clips are the smallest set that can avoid a repeat, and with two the choice is
        // forced: after jump_b only jump_a is left.
        l.pc().jumpSounds = {make_audio_clip("jump_a", 0.3f), make_audio_clip("jump_b", 0.3f)};
    });
    std::vector<std::string> played;
    for (int jump = 0; jump < 3; ++jump) {
        feed(level.rt).tap(Key::Space);
        level.frames(1);
        // Each jump sound plays on an object of its own, found here by its name. The clips last
        // 0.3 s and the jumps are over 1.5 s apart, so one pass sees one sound.
        for (AudioSource* s : level.rt.find_all<AudioSource>())
            if (s->object().name() == "OneShotAudio" && s->is_playing() && s->clip())
                played.push_back(s->clip()->name());
        level.frames(90);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"jump_b", "jump_a", "jump_b"}));
}

TEST(PlayerMover, ABaseGravityThatIsNotDownwardGivesNoJumpInsteadOfANonFiniteSpeed) {
    Options o;
    o.scripted_mover = true;
    Runtime rt;
    PlayerRig rig = make_player(rt, o);
    // The take-off speed is a root of height × 2 × the downward pull. With gravity pointing up the
    // product is negative and the root would be NaN, which would then reach the position.
    rig.controller->gravity = 10.0f;
    // Set by hand because no frame has run that could find the ground, and a jump is taken from
    // the ground only.
    rig.controller->isGrounded = true;
    rig.controller->set_jump();
    rig.scripted->script({MoverFlags::Below, Vec3{0.0f}, {}});
    rt.step(kFrame);
    EXPECT_TRUE(std::isfinite(rig.controller->moveDirection.y));
    EXPECT_TRUE(std::isfinite(rig.player->transform().position().y));
}

// ---- slopes ---------------------------------------------------------------------------------

TEST(PlayerMover, IdleOnAWalkableRampDoesNotCreep) {
    Runtime rt;
    floor(rt);
    ramp(rt, "ramp", 30.0f, 0.0f);
    Options o;
    // At x = 3 a 30° ramp stands 3 × tan 30° ≈ 1.73 high, and 1.5 more puts the player just above
    // it.
    o.position = {3.0f, 3.0f * std::tan(30.0f * maths::kDeg2Rad) + 1.5f, 0.0f};
    PlayerRig rig = make_player(rt, o);
    // The short drop onto the ramp has to settle before the rest position is taken, or it would
    // count as creep.
    rt.run_frames(30, kFrame);
    const Vec3 rest = rig.player->transform().position();
    rt.run_frames(120, kFrame);
    EXPECT_LT(maths::distance(rig.player->transform().position(), rest), 0.01f);
    EXPECT_NEAR(rig.controller->velMagnitude, 0.0f, 0.05f);
    EXPECT_FALSE(rig.controller->sliding);
}

TEST(PlayerMover, ASteepSlopeSlidesAndTheRunOutIgnoresInput) {
    Runtime rt;
    floor(rt);
    ramp(rt, "ramp", 60.0f, 0.0f);
    Options o;
    o.position = {3.0f, 3.0f * std::tan(60.0f * maths::kDeg2Rad) + 1.5f, 0.0f};
    PlayerRig rig = make_player(rt, o);
    PlayerController& pc = *rig.controller;
    bool slid = false;
    float top_slide = 0.0f;
    // Ends on the first frame with ground contact after a slide has come and gone, which is where
    // the run-out begins. The cap of 60 keeps a slide that never ends from hanging the test.
    for (int i = 0; i < 60 && !(slid && !pc.sliding && pc.isGrounded); ++i) {
        rt.step(kFrame);
        slid = slid || pc.sliding;
        top_slide = std::max(top_slide, maths::magnitude(pc.slideDirection));
    }
    ASSERT_TRUE(slid);
    EXPECT_NEAR(top_slide, 20.0f, 1e-3f) << "speeds up to maxSlideSpeed and no further";
    feed(rt).press(Key::W);  // forward is +z; the slide runs along -x
    int run_out = 0;
    // The run-out lowers the slide speed by 100 per second, about 1.67 a frame, so it takes some
    // 12 frames from 20 to below 1. The limit of 30 guards against a speed that does not fall.
    while (maths::magnitude(pc.slideDirection) > 1.0f && run_out < 30) {
        const float before = maths::magnitude(pc.slideDirection);
        rt.step(kFrame);
        // A frame that touches the slope again is still sliding and follows other rules, so it is
        // left out of the decay check.
        if (pc.sliding) continue;
        ++run_out;
        // The last step cannot remove more than is left, which is what the min allows for; the
        // speed stops at zero and does not reverse.
        EXPECT_NEAR(before - maths::magnitude(pc.slideDirection), std::min(before, 100.0f / 60.0f), 1e-3f);
        EXPECT_FLOAT_EQ(pc.moveDirection.x, pc.slideDirection.x) << "input ignored during the run-out";
        EXPECT_FLOAT_EQ(pc.moveDirection.z, pc.slideDirection.z);
    }
    EXPECT_GT(run_out, 0);
    rt.run_frames(40, kFrame);
    EXPECT_GT(pc.velMagnitude, 2.5f) << "walking again once the run-out has decayed";
}

// ---- contacts -------------------------------------------------------------------------------

TEST(PlayerMover, AnAirborneHeadOnWallHitBouncesBackAtTheCap) {
    Runtime rt;
    floor(rt);
    box(rt, "wall", {3.0f, 5.0f, 0.0f}, {1.0f, 10.0f, 10.0f});
    Options o;
    // The wall's near face is at x = 2.5, so the player's centre starts 0.65 from it, high enough
    // to stay airborne during the hit.
    o.position = {1.85f, 5.0f, 0.0f};
    PlayerRig rig = make_player(rt, o);
    // One frame first, so the controller has started and the speed set below is not replaced by
    // that start.
    rt.step(kFrame);
    PlayerController& pc = *rig.controller;
    pc.moveDirection = {12.0f, 0.0f, 0.0f};
    rt.step(kFrame);
    EXPECT_TRUE(pc.wallRicochet);
    // A head-on hit sends the player back at a fifth of the incoming speed: 12 × 0.2 = 2.4, with
    // the sign turned round.
    EXPECT_NEAR(pc.moveDirection.x, -12.0f * 0.2f, 1e-3f);
    ASSERT_TRUE(pc.colliderHit);
    EXPECT_EQ(pc.colliderHit->object->name(), "wall");
    rt.run_frames(90, kFrame);
    EXPECT_TRUE(pc.isGrounded);
    EXPECT_FALSE(pc.wallRicochet) << "cleared on landing";
}

TEST(PlayerMover, WalkingIntoALooseCratePushesIt) {
    Level level;
    Object& crate = level.rt.create_object("crate");
    // Half its size above the floor and with the near face at z = 1.3, the crate rests on the
    // ground in the player's path.
    crate.transform().set_position({0.0f, 0.5f, 1.8f});
    crate.add<BoxCollider>().set_size({1.0f, 1.0f, 1.0f});
    RigidBody& body = crate.add<RigidBody>();
    feed(level.rt).press(Key::W);
    bool pushed = false;
    // Stops on the first frame that pushes, because friction and further contacts would change the
    // speed before it could be compared.
    for (int i = 0; i < 60 && !pushed; ++i) {
        level.frames(1);
        pushed = body.linear_velocity().z > 0.5f;
    }
    ASSERT_TRUE(pushed);
    // The push follows the requested move's direction, whose anti-bump part points down.
    const float forward = 3.0f / std::sqrt(3.0f * 3.0f + 3.05f * 3.05f);
    // The share of the move that points forward is 3 / √(3² + 3.05²) ≈ 0.70, and the push strength
    // of 2 makes that 1.40. The downward part is left out, so the crate gains no vertical speed.
    EXPECT_NEAR(body.linear_velocity().z, forward * 2.0f, 0.01f);
    EXPECT_NEAR(body.linear_velocity().y, 0.0f, 1e-4f);
}

TEST(PlayerMover, NoPushWhileTheFlagsReadExactlyBelowOrForAKinematicBody) {
    Options o;
    o.scripted_mover = true;
    Runtime rt;
    PlayerRig rig = make_player(rt, o);
    Object& crate = rt.create_object("crate");
    crate.transform().set_position({0.0f, 0.5f, 2.0f});
    crate.add<BoxCollider>();
    RigidBody& body = crate.add<RigidBody>();
    // Without gravity the body's speed comes from the push alone, so exact comparisons hold.
    body.set_use_gravity(false);
    MoverHit hit;
    hit.collider = crate.get<BoxCollider>();
    hit.object = &crate;
    hit.body = &body;
    hit.normal = {0.0f, 0.0f, -1.0f};
    // The direction has length 1, so a push strength of 2 gives 1.2 along x and 1.6 along z.
    hit.move_direction = {0.6f, 0.0f, 0.8f};
    rig.scripted->script({MoverFlags::Below, Vec3{0.0f}, {}});
    // The same contact is scripted twice. The first is judged by the flags of the move before it,
    // exactly Below, and does nothing; the second follows a move that also touched a side, and
    // pushes.
    rig.scripted->script({MoverFlags::Below | MoverFlags::Sides, Vec3{0.0f}, {hit}});
    rig.scripted->script({MoverFlags::Below | MoverFlags::Sides, Vec3{0.0f}, {hit}});
    rt.step(kFrame);
    rt.step(kFrame);
    EXPECT_EQ(body.linear_velocity(), Vec3(0.0f)) << "the contact's move saw the last flags: exactly Below";
    rt.step(kFrame);
    EXPECT_NEAR(body.linear_velocity().x, 1.2f, 1e-4f);
    EXPECT_NEAR(body.linear_velocity().z, 1.6f, 1e-4f);
    EXPECT_FLOAT_EQ(body.linear_velocity().y, 0.0f);

    // The speed of the last push is cleared first, or it would look like a new one.
    body.set_linear_velocity(Vec3{0.0f});
    body.set_kinematic(true);
    rig.scripted->script({MoverFlags::Below | MoverFlags::Sides, Vec3{0.0f}, {hit}});
    rt.step(kFrame);
    // Switched back before the reading, so the zero checked is that of a body able to move.
    body.set_kinematic(false);
    EXPECT_EQ(body.linear_velocity(), Vec3(0.0f));
}

// ---- fly mode -------------------------------------------------------------------------------

TEST(PlayerMover, FlyModeTakesOverInTheAirWithoutGravity) {
    Options o;
    o.position = {0.0f, 6.0f, 0.0f};
    Runtime rt;
    floor(rt);
    PlayerRig rig = make_player(rt, o);
    // Fly mode is enabled after creation, so the controller has to read the flag while it runs and
    // not just at the start.
    rig.controller->controllerFeatures.enableFly = true;
    rig.controller->groundCheckRadius = 0.2f;
    rt.run_frames(2, kFrame);
    EXPECT_TRUE(rig.controller->flyControl);
    rt.run_frames(60, kFrame);
    // A gravity of 48 would take off 0.8 a frame and pass -2.5 within four frames, so after 60 of
    // them this limit rules out a fall.
    EXPECT_GT(rig.controller->moveDirection.y, -2.5f) << "eased toward the fly direction, not pulled down";
}
