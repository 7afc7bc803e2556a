/*
 * Drives Animators with 0.25 s frames and checks which state is current, how far it has run, what
 * its parameters hold and what gets logged. Most tests share one combat controller and a rig that
 * attaches it to an object; they set parameters or ask for a state, run frames, then read the
 * result through a state view. A parameter write affects transitions when the next frame runs,
 * while play switches state at once. Clip lengths and the frame length give exact normalised
 * times, so many checks can use plain equality.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

constexpr double kStep = 0.25;  // exact in binary, so normalised times compare exactly

// Idle (looping) -> Attack (one-shot) on the trigger "Attack" while "Armed"; Attack -> Idle at
// its end; any state -> Die on "Die"; Run (looping) -> Halt at half a loop once "Stop" is set.
std::shared_ptr<AnimatorController> combat_controller() {
    // Idle is the first state added, and tests that never call play find the animator there, so
    // adding another state ahead of it would change their starting point.
    auto c = std::make_shared<AnimatorController>("Combat");
    c->add_trigger("Attack");
    // Armed starts true, so setting the Attack trigger is enough to leave Idle; a test that wants
    // the trigger to stay unused clears Armed first.
    c->add_bool("Armed", true);
    c->add_trigger("Die");
    c->add_bool("Stop");
    c->add_float("AttackSpeed", 1.0f);
    c->add_int("Combo", 0);
    c->add_state("Idle", AnimationClip("IdleClip", 1.0f, true)).tag = "CALM";
    auto& attack = c->add_state("Attack", AnimationClip("AttackClip", 1.0f));
    attack.tag = "ATTACK";
    attack.speed_parameter = "AttackSpeed";
    c->add_state("Die", AnimationClip("DieClip", 2.0f));
    c->add_state("Run", AnimationClip("RunClip", 1.0f, true));
    c->add_state("Halt", AnimationClip("IdleClip", 1.0f, true));
    // Both conditions have to hold in the same update; the trigger alone does not start the attack
    // and is not used up by trying.
    c->add_transition("Idle", "Attack").when("Attack").when("Armed");
    c->add_transition("Attack", "Idle").exit_at(1.0f);
    c->add_transition("Run", "Halt").exit_at(0.5f).when("Stop");
    c->add_any_transition("Die").when("Die");
    return c;
}

// Members are built in declaration order, and obj and anim are references obtained through rt, so
// rt has to stay first. The controller is set in the constructor, before a frame has run, so a
// test may call play or set parameters straight away.
struct AnimatorRig {
    Runtime rt;
    Object& obj = rt.create_object("hero");
    Animator& anim = obj.add<Animator>();
    explicit AnimatorRig(std::shared_ptr<AnimatorController> c = combat_controller()) {
        anim.set_controller(std::move(c));
    }
    void frames(int n) { rt.run_frames(n, kStep); }
};

}  // namespace

TEST(AnimatorParameters, TriggerIsHeldUntilATransitionConsumesIt) {
    AnimatorRig r;
    r.anim.set_bool("Armed", false);
    // With Armed false the transition stays blocked and the trigger survives all three frames. A
    // trigger is read through get_bool, which tells whether it is still held.
    r.anim.set_trigger("Attack");
    r.frames(3);
    EXPECT_TRUE(r.anim.current_state().is_name("Idle"));
    EXPECT_TRUE(r.anim.get_bool("Attack")) << "nothing used the trigger yet";

    r.anim.set_bool("Armed", true);
    // The update that starts the transition also clears the trigger. The transition is still under
    // way when that update returns, with Attack as the next state; the following 0.25 s frame
    // finishes it and makes Attack current.
    r.frames(1);
    EXPECT_TRUE(r.anim.in_transition());
    EXPECT_TRUE(r.anim.next_state().is_name("Attack"));
    EXPECT_FALSE(r.anim.get_bool("Attack")) << "the transition that read it consumed it";
    r.frames(1);
    EXPECT_TRUE(r.anim.current_state().has_tag("ATTACK"));
}

TEST(AnimatorParameters, ResetTriggerCancelsIt) {
    AnimatorRig r;
    r.anim.set_trigger("Attack");
    // Armed is true by default, so without the reset the two frames below would be enough to bring
    // in Attack.
    r.anim.reset_trigger("Attack");
    r.frames(2);
    EXPECT_TRUE(r.anim.current_state().is_name("Idle"));
}

TEST(AnimatorParameters, AnyStateTransitionDoesNotRestartItsOwnTargetAndLeavesTheTriggerHeld) {
    AnimatorRig r;
    r.anim.set_trigger("Die");
    r.frames(2);
    ASSERT_TRUE(r.anim.current_state().is_name("Die"));
    // Die is already current here. Two more frames let it build up time, so a restart would show
    // as a smaller normalised time.
    r.frames(2);
    const float before = r.anim.current_state().normalized_time();
    r.anim.set_trigger("Die");
    r.frames(1);
    EXPECT_FALSE(r.anim.in_transition());
    EXPECT_GT(r.anim.current_state().normalized_time(), before);
    // The any-state transition skips a target that is already current, and a transition that does
    // not start consumes nothing.
    EXPECT_TRUE(r.anim.get_bool("Die"));
}

TEST(AnimatorParameters, ValuesByNameAndByIdWithMismatchesWarnedOnce) {
    AnimatorRig r;
    LogCapture log;
    r.anim.set_float("AttackSpeed", 2.5f);
    // An id from parameter_id and a name reach the same value, so a write through one is visible
    // through the other.
    r.anim.set_int(r.anim.parameter_id("Combo"), 3);
    EXPECT_EQ(r.anim.get_float(r.anim.parameter_id("AttackSpeed")), 2.5f);
    EXPECT_EQ(r.anim.get_int("Combo"), 3);
    EXPECT_TRUE(log.empty());

    // Two writes and a read of a missing name leave one warning between them, and the read falls
    // back to 0.
    r.anim.set_float("Nope", 1.0f);
    r.anim.set_float("Nope", 2.0f);
    EXPECT_EQ(r.anim.get_float("Nope"), 0.0f);
    // The mismatched write is dropped, not converted: 9.0 would fit an int, yet Combo keeps the 3
    // set above.
    r.anim.set_float("Combo", 9.0f);  // an int, not a float
    EXPECT_EQ(r.anim.get_int("Combo"), 3);
    EXPECT_EQ(log.count("Animator on 'hero' has no parameter 'Nope'."), 1u);
    EXPECT_EQ(log.count("Animator on 'hero': parameter 'Combo' is not a float."), 1u);
}

TEST(AnimatorTransitions, FinishedOneShotStaysCurrentForAnUpdateWithoutWrapping) {
    AnimatorRig r;
    r.anim.play("Attack");
    // Four frames of 0.25 s bring the 1 s clip to exactly 1.0. The time must not read 0 here: code
    // that polls for a finished attack gets this one update in which Attack is still current and
    // at its end.
    r.frames(4);
    const StateView done = r.anim.current_state();
    EXPECT_TRUE(done.is_name("Attack"));
    EXPECT_EQ(done.normalized_time(), 1.0f);
    EXPECT_TRUE(r.anim.in_transition()) << "the exit-time transition started in that update";
    r.frames(1);
    EXPECT_TRUE(r.anim.current_state().is_name("Idle"));
}

TEST(AnimatorTransitions, OneShotWithoutWayOutKeepsCountingPastItsEnd) {
    AnimatorRig r;
    r.anim.play("Die");  // 2 s, no transition out
    // 12 x 0.25 s is 3 s, and 3 s over a 2 s clip is 1.5: a one-shot is neither clamped at 1 nor
    // wrapped.
    r.frames(12);
    EXPECT_TRUE(r.anim.current_state().is_name("Die"));
    EXPECT_EQ(r.anim.current_state().normalized_time(), 1.5f);
}

// An exit time of 0.5 on a looping clip gives marks at 0.5, 1.5, 2.5 and so on. The first passes
// while Stop is still false, and setting Stop at 0.75 does not make up for it, so the transition
// has to wait for 1.5.
TEST(AnimatorTransitions, LoopingExitTimeIsCheckedOncePerLoop) {
    AnimatorRig r;
    r.anim.play("Run");
    r.frames(3);  // 0.75: past this loop's mark
    r.anim.set_bool("Stop", true);
    r.frames(2);  // 1.25
    EXPECT_FALSE(r.anim.in_transition()) << "waits for the next loop's mark";
    r.frames(1);  // crosses 1.5
    EXPECT_TRUE(r.anim.next_state().is_name("Halt"));
}

TEST(AnimatorTransitions, PlayAndCrossFade) {
    AnimatorRig r;
    r.anim.play("Run");
    EXPECT_TRUE(r.anim.current_state().is_name("Run")) << "play takes effect at once";
    r.frames(1);
    // Without a start time, play on the current state leaves its time alone. The call after the
    // check gives 0.5, and that moves the state there even though it is already current.
    r.anim.play("Run");  // already current: goes on
    EXPECT_EQ(r.anim.current_state().normalized_time(), 0.25f);
    r.anim.play("Run", 0, 0.5f);
    EXPECT_EQ(r.anim.current_state().normalized_time(), 0.5f);

    // Asked every frame, as game code does, the blend still ends after its length.
    for (int i = 0; i < 2; ++i) {
        // Two 0.25 s frames finish the 0.5 s blend. If the second call restarted it, half would
        // remain after the loop and Run would still be current.
        r.anim.cross_fade_seconds("Idle", 0.5f);
        EXPECT_TRUE(r.anim.in_transition());
        EXPECT_TRUE(r.anim.current_state().is_name("Run"));
        r.frames(1);
    }
    EXPECT_FALSE(r.anim.in_transition());
    EXPECT_TRUE(r.anim.current_state().is_name("Idle"));

    // cross_fade takes its length as a share of the state being left, unlike cross_fade_seconds.
    // That gives 0.5 s, and one 0.25 s frame is half of it; measured against Die's 2 s it would be
    // only a quarter.
    r.anim.cross_fade("Die", 0.5f);  // half of Idle's 1 s
    r.frames(1);
    EXPECT_FLOAT_EQ(r.anim.transition_progress(), 0.5f);
}

TEST(AnimatorTransitions, UnknownStateIsWarnedOnceAndChangesNothing) {
    AnimatorRig r;
    LogCapture log;
    // The two different calls name the same missing state and share one warning.
    r.anim.play("Fly");
    r.anim.cross_fade("Fly", 0.2f);
    EXPECT_TRUE(r.anim.current_state().is_name("Idle"));
    EXPECT_EQ(log.count("Animator on 'hero' has no state 'Fly'."), 1u);
}

TEST(AnimatorTiming, SpeedParameterAndPlaybackSpeedScaleTime) {
    AnimatorRig r;
    r.anim.play("Attack");
    r.anim.set_float("AttackSpeed", 0.5f);
    r.anim.set_speed(2.0f);
    // The frame is scaled by the animator's 2.0 and by the state's 0.5 parameter: 0.25 x 2 x 0.5 =
    // 0.25 s of a 1 s clip. The view's speed leaves out the animator's 2.0, and its length is that
    // of the clip at normal speed.
    r.frames(1);
    const StateView s = r.anim.current_state();
    EXPECT_EQ(s.normalized_time(), 0.25f);
    EXPECT_EQ(s.speed(), 0.5f);
    EXPECT_EQ(s.speed_multiplier(), 0.5f);
    EXPECT_EQ(s.length(), 1.0f);
}

TEST(AnimatorTiming, UnscaledAnimatorRunsAtTimeScaleZero) {
    Runtime rt;
    auto controller = combat_controller();
    auto& scaled = rt.create_object("scaled").add<Animator>();
    auto& unscaled = rt.create_object("unscaled").add<Animator>();
    // Both animators share one controller yet keep separate times. At time scale zero the scaled
    // one gets no time, while the unscaled one takes the raw frame length, 2 x 0.25 s = 0.5.
    scaled.set_controller(controller);
    unscaled.set_controller(controller);
    unscaled.set_clock(AnimationClock::Unscaled);
    rt.set_time_scale(0.0f);
    rt.run_frames(2, kStep);
    EXPECT_EQ(scaled.current_state().normalized_time(), 0.0f);
    EXPECT_EQ(unscaled.current_state().normalized_time(), 0.5f);
}

TEST(AnimatorLifecycle, ReEnablingResetsStateAndParameters) {
    AnimatorRig r;
    r.anim.play("Run", 0, 0.5f);
    r.anim.set_bool("Armed", false);
    r.anim.set_trigger("Die");
    r.anim.set_int("Combo", 4);
    r.anim.set_enabled(false);
    r.frames(3);
    EXPECT_TRUE(r.anim.current_state().is_name("Run")) << "disabling keeps everything";
    EXPECT_EQ(r.anim.current_state().normalized_time(), 0.5f) << "and nothing moves";

    // The reset happens inside this call, with no frame needed: the first state returns at time 0,
    // parameters go back to the defaults given in the controller, and the pending Die trigger is
    // dropped.
    r.anim.set_enabled(true);
    EXPECT_TRUE(r.anim.current_state().is_name("Idle"));
    EXPECT_EQ(r.anim.current_state().normalized_time(), 0.0f);
    EXPECT_TRUE(r.anim.get_bool("Armed"));
    EXPECT_FALSE(r.anim.get_bool("Die"));
    EXPECT_EQ(r.anim.get_int("Combo"), 0);

    // The object going inactive and back counts as re-enabling too.
    r.anim.play("Run");
    // No frame runs between the two calls, so the reset follows from the activation change itself.
    r.obj.set_active(false);
    r.obj.set_active(true);
    EXPECT_TRUE(r.anim.current_state().is_name("Idle"));
}

TEST(AnimatorController, ClipsAreListedOnceWithNamesAndLengths) {
    const auto c = combat_controller();
    const auto clips = c->clips();
    // Five states yield four clips, listed in the order their states were added. Halt builds its
    // own clip object under the name IdleClip, so one entry does not depend on the states being
    // given the same object.
    ASSERT_EQ(clips.size(), 4u);  // Halt reuses IdleClip
    EXPECT_EQ(clips[1]->name(), "AttackClip");
    EXPECT_EQ(clips[2]->length(), 2.0f);
    ASSERT_NE(c->find_clip("DieClip"), nullptr);
    EXPECT_EQ(c->find_clip("Nothing"), nullptr);
}

TEST(AnimatorController, TransitionWithNeitherConditionsNorExitTimeNeverStarts) {
    auto c = std::make_shared<AnimatorController>();
    c->add_state("A");
    c->add_state("B");
    c->add_transition("A", "B");
    // The capture is set up before the rig so that a warning logged while the controller is being
    // attached is counted as well.
    LogCapture log;
    AnimatorRig r(c);
    r.frames(3);
    EXPECT_TRUE(r.anim.current_state().is_name("A"));
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
}

TEST(AnimatorCurves, ClipCurveWritesItsParameter) {
    auto c = std::make_shared<AnimatorController>();
    c->add_float("Footstep");
    AnimationClip walk("Walk", 1.0f, true);
    // The curve climbs from -1 at 0 to 1 at 0.5 and falls back to -1 at 1. After one frame the
    // clip is at 0.25, midway on the climb, so the parameter reads 0; after the second it is at
    // the peak.
    walk.add_curve("Footstep", {{0.0f, -1.0f}, {0.5f, 1.0f}, {1.0f, -1.0f}});
    c->add_state("Walk", walk);
    AnimatorRig r(c);
    r.frames(1);
    EXPECT_FLOAT_EQ(r.anim.get_float("Footstep"), 0.0f);
    r.frames(1);
    EXPECT_FLOAT_EQ(r.anim.get_float("Footstep"), 1.0f);
    r.frames(3);  // 1.25 wraps into the next loop
    EXPECT_FLOAT_EQ(r.anim.get_float("Footstep"), 0.0f);
}

TEST(AnimatorLayers, EachLayerRunsItsOwnStateMachine) {
    auto c = combat_controller();
    auto& upper = c->add_layer("Upper", 1.0f);
    upper.add_state("Aim", AnimationClip("AimClip", 0.5f, true));
    AnimatorRig r(c);
    // Aim lasts 0.5 s and Idle 1 s, so the same 0.25 s frame is half of one and a quarter of the
    // other.
    r.frames(1);
    EXPECT_EQ(r.anim.layer_index("Upper"), 1);
    EXPECT_TRUE(r.anim.current_state(1).is_name("Aim"));
    EXPECT_EQ(r.anim.current_state(1).normalized_time(), 0.5f);
    EXPECT_EQ(r.anim.current_state(0).normalized_time(), 0.25f);
    r.anim.play("Aim");  // layer -1 finds the layer that has it
    EXPECT_TRUE(r.anim.current_state(0).is_name("Idle"));
    // A layer that does not exist gives back an invalid view, which the caller can test for.
    EXPECT_FALSE(r.anim.current_state(7).valid());
}
