/*
 * Plays clips through audio sources on a stepped clock and checks both the source's own state and
 * the log of plays kept by the audio system. A play call is recorded at once, while playing time
 * advances only as frames run. Calls and frame runs therefore alternate in the tests, and their
 * order matters. The last test covers the listener's volume instead.
 */
#include "engine/media/audio_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_listener.h"
#include "engine/media/audio_system.h"

using namespace engine;

namespace {

// A quarter second is exact in binary, so summed times can be compared with plain equality. The
// one-second clip lasts four such frames at pitch 1.
constexpr double kStep = 0.25;

// Members are initialised in declaration order, so the runtime has to come before the object and
// the source made from it.
struct Speaker {
    Runtime rt;
    Object& obj = rt.create_object("speaker");
    AudioSource& src = obj.add<AudioSource>();
    AudioClipHandle music = make_audio_clip("Music", 1.0f);
    AudioClipHandle hit = make_audio_clip("Hit", 0.5f);
    Speaker() { src.set_clip(music); }
    AudioSystem& audio() { return rt.system<AudioSystem>(); }
    void frames(int n) { rt.run_frames(n, kStep); }
};

}  // namespace

TEST(AudioSource, OneShotIsRecordedAndLeavesTheSourcesClipAlone) {
    Speaker s;
    s.obj.transform().set_position({1.0f, 2.0f, 3.0f});
    s.src.set_volume(0.5f);
    s.src.set_pitch(1.0f);
    // The recorded volume is the source's volume times the scale, 0.5 * 0.5 = 0.25. The scale is
    // also kept by itself.
    s.src.play_one_shot(s.hit, 0.5f);
    s.src.play_one_shot(s.hit);

    ASSERT_EQ(s.audio().plays().size(), 2u);
    const PlayRecord& r = s.audio().plays().front();
    EXPECT_EQ(r.kind, PlayKind::OneShot);
    EXPECT_EQ(r.clip_name(), "Hit");
    EXPECT_EQ(r.volume, 0.25f);
    EXPECT_EQ(r.volume_scale, 0.5f);
    EXPECT_EQ(r.source.get(), &s.src);
    EXPECT_EQ(r.source_name, "speaker");
    EXPECT_EQ(r.position, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(s.audio().play_count("Hit"), 2u);
    EXPECT_EQ(s.audio().plays_of(s.src).size(), 2u);
    EXPECT_EQ(s.src.one_shot_count(), 2);
    EXPECT_EQ(s.src.clip(), s.music);

    EXPECT_TRUE(s.src.is_playing()) << "a one-shot counts while it lasts";
    // The hit lasts 0.5 seconds, which is exactly two frames.
    s.frames(2);
    EXPECT_FALSE(s.src.is_playing());
}

TEST(AudioSource, IsPlayingLastsTheClipLengthAtItsPitch) {
    struct Case {
        float pitch;
        bool loop;
        int frames;
        bool playing;
    };
    // The frame count at which a clip ends is length / |pitch| / 0.25: four at pitch 1, two at
    // pitch 2, eight at pitch 0.5. A negative pitch counts by its size, so -1 also ends at four. A
    // looping clip is still playing after 20 frames, five times its length.
    const std::vector<Case> cases{
        {1.0f, false, 3, true}, {1.0f, false, 4, false}, {2.0f, false, 1, true},   {2.0f, false, 2, false},
        {0.5f, false, 7, true}, {0.5f, false, 8, false}, {-1.0f, false, 4, false}, {1.0f, true, 20, true},
    };
    for (const Case& c : cases) {
        Speaker s;
        s.src.set_pitch(c.pitch);
        s.src.set_loop(c.loop);
        s.src.play();
        s.frames(c.frames);
        EXPECT_EQ(s.src.is_playing(), c.playing)
            << "pitch " << c.pitch << " loop " << c.loop << " after " << c.frames;
    }
}

TEST(AudioSource, PitchChangeMidwayKeepsWhatHasPlayed) {
    Speaker s;
    s.src.play();
    s.frames(2);  // half the clip at pitch 1
    s.src.set_pitch(2.0f);
    EXPECT_FLOAT_EQ(s.src.time(), 0.5f);
    s.frames(1);  // the other half at pitch 2
    EXPECT_FALSE(s.src.is_playing());
}

TEST(AudioSource, RealClockPlaysOnAtTimeScaleZeroGameClockWaits) {
    Speaker s;
    auto& game = s.rt.create_object("game").add<AudioSource>();
    game.set_clock(AudioClock::Game);
    game.set_clip(s.music);
    s.src.play();
    game.play();
    s.rt.set_time_scale(0.0f);
    // Eight frames are two real seconds, twice the clip, so the source on the default clock
    // finishes while the game clock has not moved.
    s.frames(8);
    EXPECT_FALSE(s.src.is_playing());
    EXPECT_TRUE(game.is_playing());
    EXPECT_EQ(game.time(), 0.0f);
}

TEST(AudioSource, PauseHoldsThePositionStopEndsAndRewinds) {
    Speaker s;
    s.src.play();
    s.frames(1);
    s.src.pause();
    s.frames(8);
    EXPECT_TRUE(s.src.is_paused());
    EXPECT_FALSE(s.src.is_playing());
    EXPECT_EQ(s.src.time(), 0.25f);
    s.src.unpause();
    // Playback resumes from 0.25, and two frames bring it to 0.75. The eight paused frames add
    // nothing.
    s.frames(2);
    EXPECT_TRUE(s.src.is_playing());
    EXPECT_EQ(s.src.time(), 0.75f);
    s.src.play_one_shot(s.hit);
    s.src.stop();
    EXPECT_FALSE(s.src.is_playing()) << "stop ends one-shots too";
    EXPECT_EQ(s.src.time(), 0.0f);
}

TEST(AudioSource, DisabledSourceRefusesAndDisablingStops) {
    Speaker s;
    s.src.play();
    s.src.set_enabled(false);
    EXPECT_FALSE(s.src.is_playing());
    // Capture starts after the disabling, so the two warnings are those of the two refused plays.
    LogCapture log;
    s.src.play();
    s.src.play_one_shot(s.hit);
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 2u);
    EXPECT_EQ(s.audio().plays().size(), 1u) << "only the play made while enabled";
    EXPECT_EQ(s.src.play_count(), 1);
}

TEST(AudioSource, PlayOnEnablePlaysEachTimeItIsEnabled) {
    Speaker s;
    // The source is already enabled when the flag is set, so only the two reactivations below
    // start a play.
    s.src.play_on_enable = true;
    s.obj.set_active(false);
    s.obj.set_active(true);
    EXPECT_TRUE(s.src.is_playing());
    s.obj.set_active(false);
    s.obj.set_active(true);
    EXPECT_EQ(s.audio().plays().size(), 2u);
}

TEST(AudioSource, PlayWithoutAClipIsRecordedButSilent) {
    Speaker s;
    s.src.set_clip(nullptr);
    s.src.play();
    EXPECT_FALSE(s.src.is_playing());
    ASSERT_EQ(s.audio().plays().size(), 1u);
    EXPECT_EQ(s.audio().plays().front().clip, nullptr);
}

TEST(AudioListener, VolumeIsOnePerLaunchAndClamped) {
    Runtime a;
    Runtime b;
    // A volume of 2 is cut to 1. Runtime b keeps its default of 1 whatever is set on a.
    AudioListener::set_volume(a, 2.0f);
    EXPECT_EQ(AudioListener::volume(a), 1.0f);
    AudioListener::set_volume(a, 0.25f);
    EXPECT_EQ(AudioListener::volume(a), 0.25f);
    EXPECT_EQ(AudioListener::volume(b), 1.0f);
}
