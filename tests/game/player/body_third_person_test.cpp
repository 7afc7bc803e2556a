// The third-person body: the lower triangle and backward walk with its 30-degree hold, the
// sideways walk outside the forward range, the directional blend, and the foot-curve steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_info.h"
#include "game/core/pool/simultaneous_sounds_pool_manager.h"
#include "game/player/controller/body_animator_third_person.h"
#include "game/player/controller/player_controller.h"
#include "game/player/controller/script_manager.h"
#include "game/player/controller/third_person_animation.h"
#include "game/player/controller/third_person_foot_step.h"
#include "tests/fixtures/body_rig.h"

using namespace engine;
using body_rig::Body;
using Brask::Player::BodyAnimator_Third_Person;
using player_scene::kFrame;

namespace {

// The large TurnSmooth lets these tests compare the settled yaw after two frames instead of
// sampling a turn that is still under way.
Body third_person(Runtime& rt) {
    return Body(
        rt, {.third_person = true, .third = [](BodyAnimator_Third_Person& a) { a.TurnSmooth = 1000.0f; }});
}

// The Euler y may come back as 330 for a turn of -30. Taking the delta from zero gives a signed
// angle, so the callers can compare its absolute value with a limit.
float yaw_of(const Body& b) { return maths::delta_angle(0.0f, b.body->transform().local_euler_angles().y); }

}  // namespace

TEST(BodyThirdPerson, TheLowerTriangleOfTheStick) {
    struct Case {
        float x, y;
        bool inside;
    };
    // These points fit the triangle whose area is measured below: apex (0, 1), base corners at x =
    // -1.9 and 1.9 on y = -1.9. At y = -1 its half width is 1.9 * 2 / 2.9, about 1.31, so x = -1.5
    // lies outside; at y = 0 it is about 0.66, which leaves x = 1 out.
    for (const Case c : {Case{0.0f, -1.0f, true}, Case{0.5f, -1.5f, true}, Case{0.0f, 0.9f, true},
                         Case{1.0f, 0.0f, false}, Case{0.0f, 1.2f, false}, Case{-1.5f, -1.0f, false}})
        EXPECT_EQ(BodyAnimator_Third_Person::IsInLowerTriangle(c.x, c.y), c.inside) << c.x << "," << c.y;
    // The base is 3.8 and the height 2.9, so half their product is 5.51.
    EXPECT_NEAR(BodyAnimator_Third_Person::TriangleArea(0.0f, 1.0f, -1.9f, -1.9f, 1.9f, -1.9f), 5.51f, 1e-5f);
}

TEST(BodyThirdPerson, MissingHealthManagerIsNamedBeforeTheLook) {
    Runtime rt;
    LogCapture log;
    // The capture is already listening when the batch ends. No frame is stepped, so the message
    // has to come from the component's setup and not from an update.
    rt.begin_batch();
    Object& player = rt.create_object("Player");
    player.add<PlayerController>().set_enabled(false);
    player.add<Brask::Systems::ScriptManager>();
    rt.create_object("Body", &player).add<BodyAnimator_Third_Person>();
    rt.end_batch();
    EXPECT_TRUE(log.contains(LogLevel::Error, "Could not find Health Manager component in Player object!"))
        << testing::PrintToString(log.texts());
}

TEST(BodyThirdPerson, WalkingBackwardHoldsTheBodyWithinThirtyDegrees) {
    Runtime rt;
    Body b = third_person(rt);
    rt.step(kFrame);
    b.drive(0.0f, -1.0f, 2.0f);
    rt.run_frames(2, kFrame);
    EXPECT_TRUE(b.animator->get_bool("BACKWARD"));
    EXPECT_FALSE(b.animator->get_bool("WALK_LEFT"));
    EXPECT_FALSE(b.animator->get_bool("WALK_RIGHT"));
    EXPECT_TRUE(b.third->look_to_front) << "a backward input holds the front";
    // A stick pulled straight back points 180 degrees away, yet the body must not turn to it: the
    // yaw stays between -30 and 30 while the backward clip plays.
    EXPECT_LE(std::abs(yaw_of(b)), 30.0f + 1e-3f);
    EXPECT_FLOAT_EQ(b.animator->get_float("Movement"), -1.0f);

    // Back and to the left still walks backward; the yaw keeps to the nearer end.
    b.drive(-0.5f, -1.0f, 2.0f);
    rt.run_frames(2, kFrame);
    // The point (-0.5, -1) is inside the lower triangle, where the half width at y = -1 is about
    // 1.31. Backward therefore wins over the walk to the left.
    EXPECT_TRUE(b.animator->get_bool("BACKWARD"));
    EXPECT_FALSE(b.animator->get_bool("WALK_LEFT"));
    EXPECT_LE(std::abs(yaw_of(b)), 30.0f + 1e-3f);
}

TEST(BodyThirdPerson, OutsideTheForwardRangeItWalksSidewaysAndInsideItWalksForward) {
    Runtime rt;
    Body b = third_person(rt);
    rt.step(kFrame);
    b.drive(1.0f, 0.0f, 2.0f);
    rt.run_frames(2, kFrame);
    // Two separate limits are at work: the range up to 55 degrees selects the sideways walk, while
    // the yaw itself is clamped at 45. An input of 90 degrees exceeds both.
    EXPECT_FALSE(b.third->isWithinBody_RotateAngleRange) << "90 degrees lies outside -55..55";
    EXPECT_TRUE(b.animator->get_bool("WALK_RIGHT"));
    EXPECT_FALSE(b.animator->get_bool("WALK_LEFT"));
    EXPECT_FALSE(b.animator->get_bool("Idle"));
    EXPECT_FALSE(b.animator->get_bool("Jump"));
    EXPECT_NEAR(yaw_of(b), 45.0f, 1e-3f) << "going forward the yaw keeps to the forward clamp";

    b.drive(0.4f, 1.0f, 2.0f);  // about 22 degrees
    rt.run_frames(2, kFrame);
    // The flag has to recover and WALK_RIGHT has to clear again, so neither may latch from the
    // sideways input above. At y = 1 the point is level with the apex and off to its side, so it
    // does not count as backward either.
    EXPECT_TRUE(b.third->isWithinBody_RotateAngleRange);
    EXPECT_FALSE(b.animator->get_bool("WALK_RIGHT"));
    EXPECT_FALSE(b.animator->get_bool("BACKWARD"));

    // A grounded body is idle only without any input at all.
    b.drive(0.05f, 0.0f, 0.0f);
    rt.step(kFrame);
    EXPECT_FALSE(b.animator->get_bool("Idle"));
    b.drive(0.0f, 0.0f, 0.0f);
    rt.step(kFrame);
    EXPECT_TRUE(b.animator->get_bool("Idle"));
}

TEST(ThirdPersonBlend, SmallInputsAreDroppedOrRaisedAndTheBlendEases) {
    struct Case {
        float x, y;
        float target_x, target_y;
    };
    // The first two cases differ in x alone: 0.3 is dropped to zero, while 0.4 is raised to 0.8.
    // In the last case both axes have size 0.4 and pass unchanged, so the raise depends on the
    // other axis too.
    for (const Case c : {Case{0.3f, 0.1f, 0.0f, 0.0f}, Case{0.4f, 0.1f, 0.8f, 0.0f},
                         Case{0.0f, 1.0f, 0.0f, 1.0f}, Case{-0.4f, 0.4f, -0.4f, 0.4f}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Runtime rt;
        Body b(rt);
        rt.begin_batch();
        auto& blend = b.model->add<Third_Person_Animation>();
        blend.playerController = b.rig.controller;
        rt.end_batch();
        // Starting X away from zero makes the ease visible even in the case whose target is zero.
        b.animator->set_float("X", 0.2f);
        b.drive(c.x, c.y, 0.0f, true);
        rt.step(kFrame);
        // One frame closes kFrame * 5 of the gap. From 0.2 towards 0.8 the gap is 0.6, so X moves
        // by 3 * kFrame; Y starts at zero, so its share is taken of the whole target.
        const float share = static_cast<float>(kFrame) * 5.0f;
        EXPECT_NEAR(b.animator->get_float("X"), 0.2f + (c.target_x - 0.2f) * share, 1e-5f);
        EXPECT_NEAR(b.animator->get_float("Y"), c.target_y * share, 1e-5f);
        EXPECT_TRUE(b.animator->get_bool("RUN"));
        // At rate 5, three seconds shrink the gap by a factor of about e^-15, far below the
        // tolerance.
        rt.run_for(3.0, kFrame);
        EXPECT_NEAR(b.animator->get_float("X"), c.target_x, 1e-3f);
        EXPECT_NEAR(b.animator->get_float("Y"), c.target_y, 1e-3f);
        const float length = glm::length(Vec2{c.target_x, c.target_y});
        // SPEED follows the length of the blend, with lengths below 0.1 counted as standing still
        // and a cap of 1. For (-0.4, 0.4) it is about 0.566.
        EXPECT_NEAR(b.animator->get_float("SPEED"), length < 0.1f ? 0.0f : std::min(length, 1.0f), 1e-3f);
    }
}

TEST(ThirdPersonFootStep, SoundsOnEachSignChangeOfTheCurveButNotThroughARestAtZero) {
    struct Case {
        std::vector<float> curve;
        std::size_t steps;
    };
    // A step needs two successive samples of opposite sign. The third curve flips twice and then
    // stays positive, giving 2. A sample at zero, or as close as 0.000001, separates the two
    // signs, so no step sounds. The first sample makes no sound either.
    for (const Case& c : {Case{{0.5f, -0.5f}, 1u}, Case{{0.5f, 0.0f, -0.5f}, 0u},
                          Case{{0.5f, -0.5f, 0.5f, 0.3f}, 2u}, Case{{0.5f, 0.000001f, -0.5f}, 0u}}) {
        Runtime rt;
        rt.begin_batch();
        auto& pooler = rt.create_object("Pooler").add<Tessaline::ObjectPooler>();
        pooler.pools = {{"Step",
                         {"Step",
                          [](Object& root) {
                              // This tag has to agree with the pool's name, the tag given to the
                              // step component and the key used to look up the active sounds.
                              root.add<Pool_Object_Info>().pool_object_pool_tag = "Step";
                              root.add<AudioSource>().set_clip(make_audio_clip("step", 0.2f));
                          }},
                         6,
                         false,
                         0}};
        rt.create_object("Sounds").add<SimultaneousSounds_Pool_Manager>();
        Object& model = rt.create_object("Model");
        auto& animator = model.add<Animator>(body_rig::body_controller());
        auto& steps = model.add<Third_Person_Foot_Step>();
        steps.Animator = &animator;
        steps.step_sound_pool_tag = "Step";
        rt.end_batch();
        animator.set_float("SPEED", 0.5f);
        for (float v : c.curve) {
            animator.set_float("Footstep", v);
            // Each curve value gets a frame of its own; setting several values before one step
            // would hide the sign changes between them.
            rt.step(kFrame);
        }
        EXPECT_EQ(pooler.activeObjects["Step"].size(), c.steps) << testing::PrintToString(c.curve);
        for (const auto& sound : pooler.activeObjects["Step"]) {
            const AudioSource* source = sound->get<AudioSource>();
            // The pitch is held to a range, while the volume has one exact value, equal to the
            // SPEED set before the curve ran.
            EXPECT_GE(source->pitch(), 0.9f);
            EXPECT_LE(source->pitch(), 1.1f);
            EXPECT_FLOAT_EQ(source->volume(), 0.5f);
        }
    }
}
