// The first-person body: creation checks, the start, the animator fed from the mover by stance
// and speed, backward walking, the stance offsets, the yaw clamp, the spine bend and the death.

#include "game/player/controller/body_animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/media/camera.h"
#include "engine/media/renderer.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/player/controller/health_manager.h"
#include "game/player/controller/mouse_look.h"
#include "game/player/controller/player_controller.h"
#include "game/player/controller/script_manager.h"
#include "tests/fixtures/body_rig.h"

using namespace engine;
using body_rig::Body;
using Brask::Player::BodyAnimator;
using player_scene::kFrame;

// Covers the creation checks from a bare player up to one that lacks just the Animator, and
// expects the messages in the order in which the pieces are looked up.
TEST(BodyCreation, EachMissingCompanionRaisesItsOwnMessage) {
    // Each case adds one more of what the body needs; the first one missing names itself.
    const char* messages[] = {
        "Could not find Player Controller reference!", "Could not find Script Manager reference!",
        "Could not find Mouse Look component!", "Script Manager does not have a Main Camera assigned!",
        "Could not find Animator component!"};
    // The value of present is the number of pieces in place. The conditions below are cumulative,
    // so case 2 has the controller and the script manager, and the third message is due.
    for (int present = 0; present < 5; ++present) {
        SCOPED_TRACE(messages[present]);
        Runtime rt;
        LogCapture log;
        rt.begin_batch();
        Object& player = rt.create_object("Player");
        // Controller and mouse look are added disabled. The body still has to find them, since the
        // next case expects the message for the following piece.
        if (present >= 1) player.add<PlayerController>().set_enabled(false);
        Brask::Systems::ScriptManager* hub = nullptr;
        if (present >= 2) hub = &player.add<Brask::Systems::ScriptManager>();
        if (present >= 3)
            rt.create_object("Holder", &player).add<Brask::Player::MouseLook>().set_enabled(false);
        // hub cannot be null here, because present >= 4 includes the branch that creates it.
        if (present >= 4) hub->MainCamera = &rt.create_object("Camera").add<Camera>();
        Object& body = rt.create_object("Body", &player);
        auto& animator = body.add<BodyAnimator>();
        rt.end_batch();
        // No frame is stepped, so the message has to be out by the time the batch closes.
        EXPECT_TRUE(log.contains(LogLevel::Error, messages[present])) << testing::PrintToString(log.texts());
        // The animator reference stays empty in the early cases too, so a failed check leaves the
        // component unwired.
        EXPECT_FALSE(animator.anim);
    }
}

TEST(BodyStart, IdleKinematicPartsShadowsHiddenMeshesAndTheWrappedLookClamp) {
    Runtime rt;
    // The .first callback configures the component during construction of the rig, whereas b.first
    // further down is the component itself.
    Body b(rt, {.first = [](BodyAnimator& a) {
               a.enableShadows = false;
               a.visibleToCamera = false;
               a.InvisibleLayer = 7;
               a.minBodyMaxDeadzone = -30;
               a.maxBodyMaxDeadzone = 20;
           }});
    // Set before the first frame, because the start centres the clamp on the current look angle:
    // 350 - 30 = 320 and 350 + 20 = 370. After wrapping, the lower limit is larger than the upper
    // one and the range runs through 0.
    b.rig.look->rotationX = 350.0f;
    rt.step(kFrame);
    EXPECT_TRUE(b.animator->get_bool("Idle"));
    EXPECT_EQ(b.mesh->shadow_casting, ShadowCasting::Off);
    EXPECT_EQ(b.mesh->object().layer(), 7);
    EXPECT_FLOAT_EQ(b.rig.look->clampRange.x, 320.0f);
    EXPECT_FLOAT_EQ(b.rig.look->clampRange.y, 10.0f) << "370 wraps by a turn";
    ASSERT_EQ(b.first->ragdollParts.size(), 2u);
    // While the player lives the limbs follow the animation: physics does not move them and their
    // colliders are off. The mover stays enabled and carries the body.
    for (RigidBody* limb : {b.hips, b.arm}) {
        EXPECT_TRUE(limb->is_kinematic());
        EXPECT_FALSE(limb->uses_gravity());
        EXPECT_FALSE(limb->object().get<Collider>()->enabled());
    }
    EXPECT_TRUE(b.rig.mover->enabled());
}

// Goes through the stances with fixed speeds first, then turns on the velocity-based mode, in
// which the configured speed becomes an upper limit.
TEST(BodyFeed, StanceAndSpeedPickTheAnimationSpeedAndProneKeepsTheLastOne) {
    Runtime rt;
    Body b(rt, {.first = [](BodyAnimator& a) {
               a.velocityBasedAnim = false;
               a.animWalkSpeed = 2.0f;
               a.animRunSpeed = 3.0f;
               a.animCrouchSpeed = 4.0f;
               a.animWaterSpeed = 0.5f;
           }});
    rt.step(kFrame);
    PlayerController& mover = *b.rig.controller;
    struct Case {
        CharacterState stance;
        bool running;
        bool water;
        float speed;
        bool crouch;
    };
    // The order of the rows matters. Prone sets no speed of its own, so the 4.0 it expects is left
    // over from the crouch row before it. The last row returns to standing in water, where the
    // water speed replaces the walk speed and the crouch flag has to clear again.
    for (const Case c : {Case{CharacterState::Stand, false, false, 2.0f, false},
                         Case{CharacterState::Stand, true, false, 3.0f, false},
                         Case{CharacterState::Crouch, false, false, 4.0f, true},
                         Case{CharacterState::Prone, false, false, 4.0f, true},
                         Case{CharacterState::Stand, false, true, 0.5f, false}}) {
        b.drive(0.0f, 1.0f, 1.0f, c.running);
        mover.characterState = c.stance;
        mover.isInWater = c.water;
        rt.step(kFrame);
        EXPECT_FLOAT_EQ(b.animator->get_float("AnimationSpeed"), c.speed) << static_cast<int>(c.stance);
        EXPECT_EQ(b.animator->get_bool("Crouch"), c.crouch);
    }
    // Velocity-based: the speed, capped by the stance's.
    b.first->velocityBasedAnim = true;
    // The last row left the mover in water, which would select the other speed.
    mover.isInWater = false;
    mover.characterState = CharacterState::Stand;
    // 1.5 lies below the walk speed of 2 and passes unchanged; 5 further down is cut to 2.
    b.drive(0.0f, 1.0f, 1.5f);
    rt.step(kFrame);
    EXPECT_FLOAT_EQ(b.animator->get_float("AnimationSpeed"), 1.5f);
    b.drive(0.0f, 1.0f, 5.0f);
    rt.step(kFrame);
    EXPECT_FLOAT_EQ(b.animator->get_float("AnimationSpeed"), 2.0f);
}

// Follows one body through three inputs in a row: running, standing and creeping. The third check
// depends on the latch set by the second, so the steps cannot be reordered.
TEST(BodyFeed, WalkingStandingStillAndTheLatchedBlockWalk) {
    Runtime rt;
    Body b(rt);
    b.drive(0.0f, 1.0f, 2.0f, true);
    rt.step(kFrame);
    EXPECT_FLOAT_EQ(b.animator->get_float("Movement"), 1.0f);
    EXPECT_FALSE(b.animator->get_bool("Idle"));
    EXPECT_TRUE(b.animator->get_bool("Run"));
    EXPECT_FALSE(b.first->blockWalk);

    // The run flag stays on while input and speed drop to zero, which separates wanting to run
    // from actually running.
    b.drive(0.0f, 0.0f, 0.0f, true);
    rt.step(kFrame);
    EXPECT_TRUE(b.first->blockWalk);
    EXPECT_TRUE(b.animator->get_bool("Idle"));
    EXPECT_FALSE(b.animator->get_bool("Run")) << "a still body does not run";
    EXPECT_FLOAT_EQ(b.animator->get_float("Movement"), 0.0f);
    EXPECT_TRUE(b.first->bodyControl);

    // Input again, but too slow to count as moving: the latch holds.
    b.drive(0.0f, 1.0f, 0.15f, true);
    rt.step(kFrame);
    // If input alone released the latch, this frame would leave idle and start the walk animation
    // on a body that hardly moves.
    EXPECT_TRUE(b.first->blockWalk);
    EXPECT_TRUE(b.animator->get_bool("Idle"));
}

TEST(BodyFeed, InputAnglesAndBackwardWalkingFacesTheBodyForward) {
    Runtime rt;
    // Such a large smoothing factor finishes a turn within one frame, so the yaw can be checked
    // directly after a step.
    Body b(rt, {.first = [](BodyAnimator& a) { a.TurnSmooth = 1000.0f; }});
    rt.step(kFrame);
    BodyAnimator& a = *b.first;
    struct Case {
        float x, y;
        bool back;
        float angle;
    };
    // Angles are measured from straight ahead, positive to the right. With the backward option on,
    // input that has a backward part is mirrored: (0, -1) counts as (0, 1) and gives 0, and (-1,
    // -1) counts as (1, 1) and gives 45. Pure sideways input has no backward part and keeps its
    // -90.
    for (const Case c :
         {Case{1.0f, 0.0f, false, 90.0f}, Case{0.0f, -1.0f, false, 180.0f}, Case{0.0f, -1.0f, true, 0.0f},
          Case{-1.0f, -1.0f, true, 45.0f}, Case{-1.0f, 0.0f, true, -90.0f}}) {
        a.use_back_ward = c.back;
        EXPECT_NEAR(a.InputToAngle(c.x, c.y), c.angle, 1e-4f) << c.x << "," << c.y << " back " << c.back;
    }
    // The first form keeps the sign of backward input and limits -2 to -1; the clamped form drops
    // the sign and gives 1.
    EXPECT_FLOAT_EQ(BodyAnimator::InputMagnitude(0.0f, -2.0f), -1.0f);
    EXPECT_FLOAT_EQ(BodyAnimator::InputMagnitudeClamped(0.0f, -2.0f), 1.0f);

    a.use_back_ward = true;
    b.drive(0.0f, -1.0f, 2.0f);
    rt.step(kFrame);
    // The sign carries the walking direction to the animator while the body's yaw stays at 0, so
    // the legs go backward and the body looks ahead.
    EXPECT_FLOAT_EQ(b.animator->get_float("Movement"), -1.0f);
    EXPECT_NEAR(maths::delta_angle(0.0f, b.body->transform().local_euler_angles().y), 0.0f, 1e-3f);

    // Without it the body turns toward the side it walks to, as far as its clamp.
    a.use_back_ward = false;
    b.drive(1.0f, 0.0f, 2.0f);
    rt.step(kFrame);
    // Input to the right asks for 90 degrees, and the clamp stops the turn at half of that.
    EXPECT_NEAR(b.body->transform().local_euler_angles().y, 45.0f, 1e-3f);
}

// A smoothing of 0 switches the shift off altogether, while 1000 is large enough to arrive within
// the three frames run below.
TEST(BodyOffsets, TheBodyShiftsToTheStanceOffsetOnlyWithAnAdjustSmooth) {
    for (const float smooth : {0.0f, 1000.0f}) {
        Runtime rt;
        Body b(rt, {.first = [smooth](BodyAnimator& a) {
                   a.AdjustSmooth = smooth;
                   a.crouchOffset = {0.0f, -1.4f, -0.2f};
               }});
        rt.step(kFrame);
        // Taken after the first frame, so anything the start does to the position is not mistaken
        // for a stance shift.
        const Vec3 start = b.body->transform().local_position();
        b.drive(0.0f, 0.0f, 0.0f);
        b.rig.controller->characterState = CharacterState::Crouch;
        rt.run_frames(3, kFrame);
        const Vec3 now = b.body->transform().local_position();
        if (smooth == 0.0f) {
            EXPECT_EQ(now, start);
        } else {
            EXPECT_NEAR(now.y, -1.4f, 1e-4f);
            EXPECT_NEAR(now.z, -0.2f, 1e-4f);
        }
    }
}

TEST(BodySpine, BendsTowardTheCameraWithinItsLimitsAndWeightsEachBone) {
    Runtime rt;
    // The limits are placed so that the first camera position, at about 26.6 degrees, fits inside
    // them and the second does not.
    Body b(rt, {.first = [](BodyAnimator& a) { a.spineMaxRotation = {-30.0f, 30.0f}; }});
    rt.step(kFrame);
    // The camera a little to the right of the body: about 26.6 degrees.
    b.rig.camera->object().transform().set_position(
        b.body->transform().transform_point(Vec3{0.5f, 1.5f, 1.0f}));
    b.drive(0.0f, 0.0f, 0.0f);
    // Thirty frames give the bones time to settle on their angle before they are compared with it.
    rt.run_frames(30, kFrame);
    EXPECT_NEAR(b.first->spineAngle, std::atan2(0.5f, 1.0f) * maths::kRad2Deg, 1e-3f);
    // Each bone turns against the look, so the chest stays square to where the camera points.
    for (Object* bone : {b.spine1, b.spine2})
        EXPECT_NEAR(maths::delta_angle(0.0f, maths::to_euler(bone->transform().local_rotation()).y),
                    -b.first->spineAngle, 0.5f)
            << bone->name();

    // 3 m to the side and 0.2 m ahead is about 86 degrees, far outside the range. One frame is
    // enough for the result, so the clamped angle is in place without a gradual approach.
    b.rig.camera->object().transform().set_position(
        b.body->transform().transform_point(Vec3{3.0f, 1.5f, 0.2f}));
    rt.step(kFrame);
    EXPECT_FLOAT_EQ(b.first->spineAngle, 30.0f) << "clamped to the spine's range";
    EXPECT_EQ(b.model->transform().local_position(), Vec3{0.0f}) << "the late step pins the model";
}

// Kills the same body with and without the ragdoll. Common to both are the stopped animator, the
// hidden first-person arms and the log line; limb physics, mover and camera parent differ.
TEST(BodyDeath, RagdollOrNotTheAnimatorStopsAndTheLimbsChangeOnce) {
    struct Case {
        bool ragdoll;
        uint32_t limb_layer;
        int expected_layer;
    };
    // Layer 5 is applied to the shown arms. 32 lies beyond the last layer, 31, so the arms remain
    // on layer 0, although the log still prints the raw value.
    for (const Case c : {Case{false, 5u, 5}, Case{true, 32u, 0}}) {
        SCOPED_TRACE(c.ragdoll);
        Runtime rt;
        LogCapture log;
        Object* cam_root = nullptr;
        Object* death_parent = nullptr;
        Object* shown = nullptr;
        Object* hidden = nullptr;
        // The extra objects are created inside the callback because the component's fields must
        // hold them before its first frame. The pointers outside are filled here for the checks
        // below.
        Body b(rt, {.first = [&](BodyAnimator& a) {
                   Runtime& r = a.object().runtime();
                   cam_root = &r.create_object("CameraRoot");
                   cam_root->transform().set_local_position(Vec3{1.0f, 2.0f, 3.0f});
                   // A position and a scale that differ from the defaults let the check after
                   // death tell that the first is reset and the second is kept.
                   cam_root->transform().set_local_scale(Vec3{2.0f});
                   death_parent = &r.create_object("DeathCam");
                   death_parent->transform().set_position(Vec3{5.0f, 0.0f, 0.0f});
                   shown = &r.create_object("FullArms");
                   hidden = &r.create_object("FpArms");
                   a.ragdollDeath = c.ragdoll;
                   a.CameraRoot = cam_root;
                   a.NewDeathCamParent = death_parent;
                   a.LimbVisibleLayer = c.limb_layer;
                   a.ActivateLimbs = {shown};
                   a.DeactivateLimbs = {hidden};
               }});
        rt.step(kFrame);
        b.drive(0.0f, 0.0f, 0.0f);
        // Setting the flag is enough; the body notices it in the next frame, without a call from
        // the test.
        b.health->isDead = true;
        rt.step(kFrame);
        EXPECT_TRUE(b.first->death);
        EXPECT_FALSE(b.animator->enabled());
        EXPECT_FALSE(hidden->active_self());
        EXPECT_EQ(shown->layer(), c.expected_layer);
        EXPECT_TRUE(log.contains("LimbVisibleLayer value: " + std::to_string(c.limb_layer)));
        // With a ragdoll physics takes over: limbs stop being kinematic, gravity and colliders
        // come on, and the mover goes off so that it no longer carries the body. Without one these
        // keep the state given at the start.
        EXPECT_EQ(b.hips->is_kinematic(), !c.ragdoll);
        EXPECT_EQ(b.hips->uses_gravity(), c.ragdoll);
        EXPECT_EQ(b.hips->object().get<Collider>()->enabled(), c.ragdoll);
        EXPECT_EQ(b.rig.mover->enabled(), !c.ragdoll);
        EXPECT_EQ(cam_root->parent() == death_parent, c.ragdoll);
        if (c.ragdoll) {
            // The camera root lands exactly on its new parent, at local zero, instead of keeping
            // its old offset of (1, 2, 3).
            EXPECT_EQ(cam_root->transform().local_position(), Vec3{0.0f});
            EXPECT_EQ(cam_root->transform().local_scale(), Vec3{2.0f});
        }

        // Nothing more happens after death, in either step.
        const Vec3 euler = b.body->transform().local_euler_angles();
        // Sideways input like this turns a living body, so an unchanged rotation shows that the
        // updates have stopped.
        b.drive(1.0f, 0.0f, 3.0f);
        rt.run_frames(5, kFrame);
        EXPECT_EQ(b.body->transform().local_euler_angles(), euler);
        // A single log line after five more frames shows that the death handling does not repeat
        // while isDead stays true.
        EXPECT_EQ(log.count("LimbVisibleLayer value: " + std::to_string(c.limb_layer)), 1u);
    }
}

TEST(BodyAngled, StandingStillTheSpinePastTheBodyAngleTurnsTheFeetTowardIt) {
    Runtime rt;
    Body b(rt, {.first = [](BodyAnimator& a) {
               a.angledBody = true;
               // Spine limits and look limits are set wide, so the body angle of 20 degrees either
               // way is the one threshold these camera positions can cross.
               a.spineMaxRotation = {-90.0f, 90.0f};
               a.minAngleBody = -20;
               a.maxAngleBody = 20;
               a.minBodyMaxDeadzone = -80;
               a.maxBodyMaxDeadzone = 80;
           }});
    rt.step(kFrame);
    b.drive(0.0f, 0.0f, 0.0f);
    struct Case {
        float x;  // the camera's side offset at 1 m ahead of the body
        bool right, left;
    };
    // An offset of 0.1 m at 1 m ahead is about 5.7 degrees and stays inside the threshold; 0.6 m
    // is about 31 degrees and passes it on the matching side.
    for (const Case c : {Case{0.1f, false, false}, Case{0.6f, true, false}, Case{-0.6f, false, true}}) {
        // Both flags are cleared first, so a turn requested in the previous case cannot pass for
        // one in this case.
        b.animator->set_bool("TurningRight", false);
        b.animator->set_bool("TurningLeft", false);
        // The camera is placed relative to the body as it stands now, since the previous case may
        // have turned it; a fixed world position would then give a different angle.
        b.rig.camera->object().transform().set_position(
            b.body->transform().transform_point(Vec3{c.x, 1.5f, 1.0f}));
        rt.run_frames(2, kFrame);
        // Two frames without input must leave the body in the standing mode, in which the turn
        // flags are expected.
        EXPECT_TRUE(b.first->bodyControl);
        EXPECT_EQ(b.animator->get_bool("TurningRight"), c.right) << c.x;
        EXPECT_EQ(b.animator->get_bool("TurningLeft"), c.left) << c.x;
    }
}
