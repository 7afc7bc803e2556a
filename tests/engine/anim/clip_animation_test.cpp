/*
 * Runs a ClipAnimation component through frames of 0.25 s and checks which clips play, how far
 * they are and how much weight they carry. Clips are added to the component, started by name with
 * play or cross_fade, and inspected through a per-clip state that also holds speed and wrap mode.
 * Playing another clip stops and rewinds the one before it, while a fade keeps both running until
 * it ends.
 */
#include "engine/anim/clip_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

// The component is enabled before it has clips, so nothing starts by itself. CameraIdle is added
// first, which makes it the clip that a later enable starts when nothing is playing.
struct HeadBob {
    Runtime rt;
    Object& camera = rt.create_object("camera");
    ClipAnimation& anim = camera.add<ClipAnimation>();
    HeadBob() {
        anim.add_clip(AnimationClip("CameraIdle", 1.0f));
        anim.add_clip(AnimationClip("CameraWalk", 1.0f));
        anim.add_clip(AnimationClip("CameraRun", 0.5f));
    }
    void frames(int n) { rt.run_frames(n, 0.25); }
};

}  // namespace

TEST(ClipAnimation, PlayRunsOneClipAndOnceClipsStopAtTheirEnd) {
    HeadBob h;
    EXPECT_FALSE(h.anim.is_playing()) << "clips added after enabling wait for play";
    ASSERT_TRUE(h.anim.play("CameraWalk"));
    h.frames(3);
    EXPECT_TRUE(h.anim.is_playing("CameraWalk"));
    EXPECT_EQ(h.anim.state("CameraWalk").time, 0.75f);
    h.anim.play("CameraRun");
    EXPECT_FALSE(h.anim.is_playing("CameraWalk"));
    EXPECT_EQ(h.anim.state("CameraWalk").time, 0.0f) << "stopping rewinds";
    h.frames(2);
    EXPECT_FALSE(h.anim.is_playing()) << "Once ends at the clip's length";
}

// The clip state's wrap mode wins over the component's, and when both inherit, the clip's loop
// flag decides. HoldLast and PingPong still count as playing once the length has passed.
TEST(ClipAnimation, WrapModesDecideTheEnd) {
    struct Case {
        WrapMode component;
        WrapMode clip;
        bool clip_loops;
        bool playing_after_two_lengths;
    };
    const std::vector<Case> cases{
        {WrapMode::Inherit, WrapMode::Inherit, false, false},
        {WrapMode::Inherit, WrapMode::Inherit, true, true},
        {WrapMode::Loop, WrapMode::Inherit, false, true},
        {WrapMode::Loop, WrapMode::Once, false, false},
        {WrapMode::Inherit, WrapMode::HoldLast, false, true},
        {WrapMode::Inherit, WrapMode::PingPong, false, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        HeadBob h;
        h.anim.set_wrap_mode(cases[i].component);
        ClipState& s = h.anim.add_clip(AnimationClip("Bob", 0.5f, cases[i].clip_loops));
        s.wrap_mode = cases[i].clip;
        h.anim.play("Bob");
        // Four frames are 1 s, twice the 0.5 s clip.
        h.frames(4);
        EXPECT_EQ(h.anim.is_playing("Bob"), cases[i].playing_after_two_lengths) << "case " << i;
    }
}

TEST(ClipAnimation, PerClipSpeed) {
    HeadBob h;
    h.anim.state("CameraWalk").speed = 2.0f;
    h.anim.play("CameraWalk");
    // 0.25 s at speed 2 is 0.5 s of a 1 s clip.
    h.frames(1);
    EXPECT_EQ(h.anim.state("CameraWalk").normalized_time(), 0.5f);
}

TEST(ClipAnimation, CrossFadeBlendsOverItsLengthThenStopsTheOld) {
    HeadBob h;
    h.anim.set_wrap_mode(WrapMode::Loop);
    h.anim.play("CameraIdle");
    for (int i = 0; i < 2; ++i) {  // asked every frame, the fade is not restarted
        h.anim.cross_fade("CameraWalk", 0.5f);
        h.frames(1);
    }
    // Two frames complete the 0.5 s fade. CameraWalk's time of 0.5 shows that the second call did
    // not rewind it.
    EXPECT_FALSE(h.anim.is_playing("CameraIdle"));
    EXPECT_EQ(h.anim.state("CameraWalk").weight, 1.0f);
    EXPECT_EQ(h.anim.state("CameraWalk").time, 0.5f);

    h.anim.cross_fade("CameraRun", 1.0f);
    // A quarter of the 1 s fade has passed: the new clip has gained 0.25 and the old one has lost
    // the same, so the weights add up to 1.
    h.frames(1);
    EXPECT_EQ(h.anim.state("CameraRun").weight, 0.25f);
    EXPECT_EQ(h.anim.state("CameraWalk").weight, 0.75f);
    EXPECT_TRUE(h.anim.is_playing("CameraWalk"));
}

TEST(ClipAnimation, MissingClipThrowsOnLookupAndWarnsOnPlay) {
    HeadBob h;
    EXPECT_THROW(h.anim.state("ArmsRun"), Error);
    EXPECT_EQ(h.anim.find("ArmsRun"), nullptr);
    LogCapture log;
    EXPECT_FALSE(h.anim.play("ArmsRun"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "The clip animation on 'camera' has no clip 'ArmsRun'."));
}

TEST(ClipAnimation, DisablingPausesAndEnablingPlaysTheDefaultClip) {
    HeadBob h;
    h.anim.set_wrap_mode(WrapMode::Loop);
    h.anim.play("CameraRun");
    h.frames(1);
    h.anim.set_enabled(false);
    h.frames(4);
    EXPECT_EQ(h.anim.state("CameraRun").time, 0.25f);
    h.anim.set_enabled(true);
    EXPECT_TRUE(h.anim.is_playing("CameraRun")) << "something still plays, so the default does not start";

    // With nothing left playing, this enable takes the other path and starts the default clip.
    h.anim.stop();
    h.anim.set_enabled(false);
    h.anim.set_enabled(true);
    EXPECT_TRUE(h.anim.is_playing("CameraIdle"));
}

TEST(ClipAnimation, ClipEventsFireWhilePlaying) {
    HeadBob h;
    std::vector<int> seen;
    h.camera.add<Component>().expose("step", [&seen](int v) { seen.push_back(v); });
    AnimationClip walk("Walk", 1.0f, true);
    walk.add_event(0.1f, "step", 1).add_event(0.6f, "step", 2);
    h.anim.add_clip(walk);
    h.anim.play("Walk");
    // Six frames cover 1.5 s: marks fall at 0.1, 0.6 and 1.1, and the next one, at 1.6, is not
    // reached.
    h.frames(6);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1}));
}
