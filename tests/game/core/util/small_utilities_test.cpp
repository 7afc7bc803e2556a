/*
 * Checks a set of small helper components one at a time, each test building its own Runtime with
 * just the objects it needs. The usual path is to set a component's public fields, step frames and
 * compare transforms or flags with values worked out by hand. Where a component acts at start, its
 * fields are filled before the first step, because a later change would come too late for the
 * check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/app.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/media/camera.h"
#include "game/core/util/animation_event_handler.h"
#include "game/core/util/app_settings.h"
#include "game/core/util/check_animator.h"
#include "game/core/util/destroy_after_time.h"
#include "game/core/util/look_at_camera.h"
#include "game/core/util/object_rotation_controller.h"
#include "game/core/util/ping_pong_float.h"
#include "game/core/util/translate_object.h"
#include "game/core/util/unparent_children.h"

using namespace engine;
using namespace engine::maths;

namespace {

// A power of two, so frame times add up without rounding: 0.25 s is exactly 16 frames.
constexpr double kFrame = 1.0 / 64.0;

TEST(AnimationEventHandlerTest, FiresOnlyTheListAtAValidIndexAlsoFromAClipEvent) {
    Runtime rt;
    auto& handler = rt.create_object("Rig").add<AnimationEventHandler>();
    std::vector<int> fired;
    std::vector<Connection> keep;
    for (int i = 0; i < 3; ++i) {
        handler.animationEvents.emplace_back();
        keep.push_back(handler.animationEvents.back().connect([&fired, i] { fired.push_back(i); }));
    }
    // With three lists the valid indices are 0 to 2, so -1, 3 and 100 must be ignored without an
    // error and 1 alone fires.
    for (const int index : {-1, 3, 100, 1}) handler.HandleAnimationEvent(index);
    EXPECT_EQ(fired, (std::vector<int>{1}));
    EXPECT_TRUE(handler.call_method("HandleAnimationEvent", 2)) << "clip events reach it by name";
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
}

TEST(CheckAnimatorTest, TrueOnlyInsideTheNamedStateBeforeItsEnd) {
    Runtime rt;
    auto controller = std::make_shared<AnimatorController>("Chest");
    controller->add_state("Idle", AnimationClip("Idle", 1.0f, true));
    controller->add_state("Open", AnimationClip("Open", 0.5f, false));
    Object& chest = rt.create_object("Chest");
    auto& animator = chest.add<Animator>(controller);
    auto& check = rt.create_object("Check").add<Check_Animator>();
    rt.step(kFrame);
    EXPECT_TRUE(check.check_animator_isPlaying(0, &animator, "Idle"));
    animator.play("Open");
    // Half of the 0.5 s clip has played here; the later 0.5 s brings it to 0.75 s, past its end.
    // Idle loops, so it has no such end.
    rt.run_for(0.25, kFrame);
    EXPECT_TRUE(check.check_animator_isPlaying(0, &animator, "Open"));
    EXPECT_FALSE(check.check_animator_isPlaying(0, &animator, "Idle"));
    rt.run_for(0.5, kFrame);
    EXPECT_FALSE(check.check_animator_isPlaying(0, &animator, "Open")) << "a finished non-looping state";
    EXPECT_FALSE(check.check_animator_isPlaying(3, &animator, "Open")) << "no such layer";
    // A null animator is an accepted argument and answers false.
    EXPECT_FALSE(check.check_animator_isPlaying(0, nullptr, "Open"));
}

TEST(MotionUtilitiesTest, TranslateObjectStaysInItsBandAndTurnsAtBothEdges) {
    Runtime rt;
    Object& lift = rt.create_object("Lift");
    lift.transform().set_position({3.0f, 1.0f, -2.0f});
    auto& mover = lift.add<TranslateObject>();
    mover.speed = 3.0f;
    int turns = 0;
    bool was_up = true;
    // Long frames would overshoot the band if the edges were not clamped.
    for (int i = 0; i < 200; ++i) {
        // At speed 3 a frame of 0.3 s moves 0.9 units. From 1 the lift goes to 1.9 and 2.8, and
        // the next step would reach 3.7, so it has to stop at 3.
        rt.step(0.3);
        const Vec3 p = lift.transform().position();
        ASSERT_GE(p.y, -1.0f) << i;
        ASSERT_LE(p.y, 3.0f) << i;
        EXPECT_EQ(p.x, 3.0f);
        EXPECT_EQ(p.z, -2.0f);
        if (mover.movingUp != was_up) ++turns;
        was_up = mover.movingUp;
    }
    // Crossing the 4 units of the band takes five frames, about 40 turns in 200 frames, so the
    // bound is loose and just proves that the lift keeps reversing.
    EXPECT_GT(turns, 10);
}

TEST(MotionUtilitiesTest, PingPongFloatIsATriangleWaveAroundItsStart) {
    Runtime rt;
    Object& coin = rt.create_object("Coin");
    coin.transform().set_position({0.0f, 2.0f, 0.0f});
    coin.add<PingPongFloat>();  // amplitude 0.5, frequency 1: one cycle every 2 s
    float lowest = 10.0f;
    float highest = -10.0f;
    // 256 frames are 4 s, two full cycles, so both extremes are visited.
    for (int i = 0; i < 256; ++i) {
        rt.step(kFrame);
        const float y = coin.transform().position().y;
        // The wave runs from 0 to 1 and back; subtracting the amplitude centres it on the start
        // height. At 1 s this gives 2.5, at 2 s it gives 1.5.
        const float expected = 2.0f + ping_pong(static_cast<float>(rt.time()), 1.0f) - 0.5f;
        ASSERT_NEAR(y, expected, 1e-5f) << i;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    // The value moves 1/64, about 0.016, per frame, so the tolerance allows a sample to miss the
    // peak by one frame.
    EXPECT_NEAR(lowest, 1.5f, 0.02f);
    EXPECT_NEAR(highest, 2.5f, 0.02f);
}

TEST(MotionUtilitiesTest, RotationControllerTurnsByMouseDragAndFingerMovement) {
    Runtime rt;
    Object& showcase = rt.create_object("Showcase");
    auto& spin = showcase.add<Object_RotationController>();
    rt.step(kFrame);
    auto& feed = InputState::of(rt).feed();

    feed.press(MouseButton::Left);
    // The button is already held for a frame before the mouse moves, so the movement counts as a
    // drag.
    rt.step(kFrame);
    feed.mouse_by({20.0f, 0.0f});  // "Mouse X" reads a tenth: 2, so -10 degrees about up
    rt.step(kFrame);
    // Euler angles may read 350 for a turn of -10; delta_angle folds both to the same value.
    EXPECT_NEAR(delta_angle(0.0f, showcase.transform().euler_angles().y), -10.0f, 1e-3f);
    feed.release(MouseButton::Left);
    feed.mouse_by({20.0f, 0.0f});
    rt.step(kFrame);
    EXPECT_NEAR(delta_angle(0.0f, showcase.transform().euler_angles().y), -10.0f, 1e-3f)
        << "no button, no turn";

    // Starts the touch part from no rotation, so the drag above does not mix into its angle.
    showcase.transform().set_rotation(kIdentity);
    feed.touch_begin(0, {100.0f, 100.0f});
    rt.step(kFrame);
    feed.touch_move(0, {100.0f, 140.0f});  // 40 px up: 4 x 5 = 20 degrees about world right
    rt.step(kFrame);
    EXPECT_NEAR(showcase.transform().euler_angles().x, 20.0f, 1e-3f);
    rt.step(kFrame);
    EXPECT_NEAR(showcase.transform().euler_angles().x, 20.0f, 1e-3f) << "a resting finger turns nothing";
    // Both angles worked out above rest on this default speed.
    EXPECT_EQ(spin.rotationSpeed, 5.0f);
}

TEST(MotionUtilitiesTest, LookAtCameraTurnsUprightTowardTheMainCamera) {
    Runtime rt;
    Object& cam = rt.create_object("Main Camera");
    cam.set_tag("MainCamera");
    cam.add<Camera>();
    cam.transform().set_position({10.0f, 5.0f, 0.0f});
    Object& plate = rt.create_object("Plate");
    auto& look = plate.add<Look_At_Camera>();
    rt.run_for(3.0, kFrame);
    // The test assigns no target, so the component must have found the tagged camera itself.
    EXPECT_EQ(look.target.get(), &cam);
    const Vec3 forward = plate.transform().forward();
    // The camera is at (10, 5, 0) and the plate at the origin. With the height dropped the
    // direction is (10, 0, 0), which is +x.
    EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f) << "the height difference is ignored";

    // Directly overhead the horizontal offset is zero and has no direction, so the plate must keep
    // facing +x.
    cam.transform().set_position(plate.transform().position() + Vec3{0.0f, 4.0f, 0.0f});
    rt.run_for(0.5, kFrame);
    EXPECT_NEAR(plate.transform().forward().x, 1.0f, 1e-3f) << "straight above: nothing to face, no turn";
}

TEST(SceneUtilitiesTest, UnparentChildrenLeavesRootsWhereTheyStoodAndMayDropTheHolder) {
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop);
        Runtime rt;
        // Holder, children, component and its flag are put together in one batch, before any frame
        // runs.
        rt.begin_batch();
        Object& holder = rt.create_object("Holder");
        holder.transform().set_position({10.0f, 0.0f, 0.0f});
        std::vector<Object*> kids;
        for (int i = 0; i < 3; ++i) {
            Object& kid = rt.create_object("Kid", &holder);
            kid.transform().set_local_position({static_cast<float>(i), 1.0f, 0.0f});
            kids.push_back(&kid);
        }
        holder.add<UnparentChildren>().destroyParent_after_unparent = drop;
        rt.end_batch();
        // The Ref turns false once the object is destroyed, whereas the plain reference must not
        // be touched after that. This is why the child count is read just when the holder is kept.
        Ref<Object> held = holder;
        rt.step(kFrame);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(kids[i]->transform().parent(), nullptr);
            // The world position must survive the change of parent: local (i, 1, 0) under a holder
            // at x = 10 becomes (10 + i, 1, 0).
            EXPECT_EQ(kids[i]->transform().position(), (Vec3{10.0f + static_cast<float>(i), 1.0f, 0.0f}));
        }
        EXPECT_EQ(static_cast<bool>(held), !drop);
        if (!drop) {
            EXPECT_EQ(holder.child_count(), 0u);
        }
    }
}

TEST(SceneUtilitiesTest, DestroyAfterTimeAndTheAppSettingsActOnTheFirstFrame) {
    Runtime rt;
    Object& flash = rt.create_object("Flash");
    flash.add<DestroyAfterTime>().delay = 2.0f;
    Object& settings = rt.create_object("Settings");
    settings.add<KeepScreenAwake>();
    settings.add<UnlockFrameRate>().Mobile_targetFrameRate = 90;
    Ref<Object> held = flash;
    rt.step(kFrame);
    EXPECT_EQ(rt.app().sleep_timeout(), Application::kNeverSleep);
    EXPECT_EQ(rt.app().target_frame_rate(), 90);
    // With the first frame this makes a little over 1.9 s, short of the 2 s delay; the next 0.2 s
    // passes it.
    rt.run_for(1.9, kFrame);
    EXPECT_TRUE(held);
    rt.run_for(0.2, kFrame);
    EXPECT_FALSE(held);
}

}  // namespace
