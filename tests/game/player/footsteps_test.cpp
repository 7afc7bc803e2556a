// The player's movement sounds: animation-event steps by stance, landing double steps, timed
// ladder and water steps, and the slide loop's fades. The mover is a scripted stand-in; the
// test sets the mover state the footsteps copy each frame.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/media/audio_source.h"
#include "engine/media/audio_system.h"
#include "game/player/controller/footsteps_controller.h"
#include "game/player/controller/player_controller.h"
#include "tests/fixtures/player_scene.h"

using namespace engine;
using namespace player_scene;
using Brask::Player::FootstepsController;

namespace {

// Holds one player scene per test. The tests write the controller's state, run a frame so the
// footsteps copy it, and then count what was played on the footsteps source.
struct Steps {
    Runtime rt;
    PlayerRig rig;
    FootstepsController* steps = nullptr;

    Steps() {
        Options o;
        o.scripted_mover = true;
        rig = make_player(rt, o);
        steps = rig.footsteps;
        // The first frame runs before can_move is switched off, so the rig has started up by the
        // time the tests take over its state.
        rt.step(kFrame);
        // The stand-in mover moves nothing by itself: the mover's state is the test's.
        rig.controller->can_move = false;
    }
    PlayerController& pc() { return *rig.controller; }
    AudioSource& source() { return *rig.footsteps_audio; }
    // Returns the play records of this one source, so other sounds in the scene do not affect the
    // counts.
    std::vector<const PlayRecord*> plays() { return rt.system<AudioSystem>().plays_of(source()); }
    // Two clips are the fewest that can show alternation. Without this call the default list has
    // nothing to play.
    void clips() {
        steps->allowDefaultFootsteps = true;
        steps->defaultFootsteps = {make_audio_clip("a", 0.2f), make_audio_clip("b", 0.2f)};
    }
};

}  // namespace

// Two conditions stand before an event step: the event switch must be on, and there must be clips.
// Each one logs its own message when it fails.
TEST(Footsteps, WithTheDefaultsAnEventOnlyLogs) {
    Steps s;
    LogCapture log;
    // Called by name, the way an animation event reaches the method.
    s.steps->call_method("PlayFootstep");
    EXPECT_TRUE(
        log.contains("Footsteps not played: Either event-based footsteps are not used, player is in water, "
                     "or on a ladder."));
    EXPECT_TRUE(s.plays().empty());
    s.steps->eventBasedFootsteps = true;
    s.steps->PlayFootstep();
    EXPECT_TRUE(log.contains("No footstep audio clips available to play."));
}

TEST(Footsteps, EventStepsTakeTheStanceVolumeAndAlternateClips) {
    struct Case {
        CharacterState stance;
        bool running;
        float volume;
    };
    Steps s;
    s.clips();
    s.steps->eventBasedFootsteps = true;
    std::vector<std::string> names;
    for (const Case& c :
         {Case{CharacterState::Stand, false, 0.6f}, Case{CharacterState::Stand, true, 0.7f},
          Case{CharacterState::Crouch, false, 0.5f}, Case{CharacterState::Prone, false, 0.0f}}) {
        s.pc().characterState = c.stance;
        s.pc().isRunning = c.running;
        // The frame is needed before the event, because the volume comes from the copied stance
        // and not from the controller directly.
        s.rt.step(kFrame);
        s.steps->PlayFootstep();
        const auto plays = s.plays();
        ASSERT_FALSE(plays.empty());
        // A prone step is still played, but at volume 0, so it counts as a play and takes its turn
        // in the clip order.
        EXPECT_FLOAT_EQ(plays.back()->volume_scale, c.volume) << static_cast<int>(c.stance) << c.running;
        names.push_back(plays.back()->clip_name());
    }
    // No clip comes twice in a row, and the first event takes the second clip in the list.
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "b", "a"}));

    s.pc().isInWater = true;
    s.rt.step(kFrame);
    const std::size_t before = s.plays().size();
    s.steps->PlayFootstep();
    EXPECT_EQ(s.plays().size(), before) << "no event steps in water";
}

TEST(Footsteps, ALandingPlaysTwoStepsApartButNotOnALadderOrInWater) {
    Steps s;
    s.clips();
    s.steps->OnJump();
    // The first landing step is played inside OnJump(), before any frame runs.
    ASSERT_EQ(s.plays().size(), 1u);
    EXPECT_FLOAT_EQ(s.plays()[0]->volume_scale, 0.6f);
    // Four frames fall short of the 0.075 s gap and six pass it. The second step can only start on
    // a frame, so the time check allows one frame of delay.
    s.rt.run_frames(4, kFrame);
    EXPECT_EQ(s.plays().size(), 1u);
    s.rt.run_frames(2, kFrame);
    ASSERT_EQ(s.plays().size(), 2u);
    EXPECT_NEAR(s.plays()[1]->time - s.plays()[0]->time, 0.075, 1.0 / 60.0);
    EXPECT_NE(s.plays()[0]->clip_name(), s.plays()[1]->clip_name());

    // The plus sign turns each captureless lambda into a plain function pointer. Without it the
    // two would have different types and could not share one list.
    for (auto set : {+[](PlayerController& p) { p.ladderReady = true; },
                     +[](PlayerController& p) { p.isInWater = true; }}) {
        Steps t;
        t.clips();
        set(t.pc());
        t.rt.step(kFrame);
        t.steps->OnJump();
        // Ten frames are more than the gap between the steps, so a late second step would be
        // caught too.
        t.rt.run_frames(10, kFrame);
        EXPECT_TRUE(t.plays().empty());
    }
}

TEST(Footsteps, LadderAndWaterStepsAreTimedWhileMoving) {
    Steps s;
    s.steps->ladderFootsteps = {make_audio_clip("rung", 0.1f)};
    s.pc().ladderReady = true;
    // The timed steps depend on this speed, so the test writes it instead of moving the player.
    s.pc().velMagnitude = 1.0f;
    s.rt.run_frames(60, kFrame);
    // The first rung at once, then one every 0.5 s.
    EXPECT_EQ(s.plays().size(), 2u);
    EXPECT_FLOAT_EQ(s.plays()[0]->volume_scale, 0.6f);
    s.pc().velMagnitude = 0.0f;
    s.rt.run_frames(60, kFrame);
    EXPECT_EQ(s.plays().size(), 2u) << "standing still on the ladder";

    Steps w;
    w.steps->waterFootsteps = {make_audio_clip("splash", 0.1f)};
    w.pc().isInWater = true;
    w.pc().velMagnitude = 1.0f;
    w.rt.run_frames(60, kFrame);
    EXPECT_EQ(w.plays().size(), 1u) << "one a second in water";
    w.pc().characterState = CharacterState::Prone;
    // At one step a second, 120 frames would add more splashes if prone did not silence them.
    w.rt.run_frames(120, kFrame);
    EXPECT_EQ(w.plays().size(), 1u) << "prone makes no timed steps";
}

TEST(Footsteps, TheSlideLoopFadesInAndOutAndRestoresTheSource) {
    Steps s;
    s.steps->slidingSound = make_audio_clip("slide", 1.0f);
    // This is the source's normal volume. The slide changes the volume while it plays, and this
    // value has to be back at the end.
    EXPECT_FLOAT_EQ(s.steps->defaultVolume, 0.9f);
    s.pc().sliding = true;
    s.pc().velMagnitude = 5.0f;
    s.rt.step(kFrame);
    EXPECT_TRUE(s.source().is_playing());
    EXPECT_TRUE(s.source().loop());
    s.rt.run_frames(30, kFrame);
    // The loop levels off at 0.75, below the normal volume, so the fade-out also starts from 0.75.
    EXPECT_FLOAT_EQ(s.source().volume(), 0.75f);

    s.pc().sliding = false;
    int frames = 0;
    // The fade is over when the source has lost its clip. The limit of 60 frames keeps the loop
    // from hanging if that never happens.
    while (s.source().clip() && frames < 60) {
        s.rt.step(kFrame);
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, 0.15, 0.02) << "0.75 at 5 per second";
    EXPECT_FALSE(s.source().is_playing());
    EXPECT_FALSE(s.source().loop());
    EXPECT_FLOAT_EQ(s.source().volume(), 0.9f);
}
