/*
 * Checks the sound components by what they do to their audio sources: which clip is set, at what
 * volume and pitch, and how often it was played. The music tests share a fixture whose first step
 * runs the crossfader's start, so they begin with the menu track already playing. From there a
 * crossfade moves volume from the current source to the named one over two seconds and then swaps
 * them. The other tests cover the random pitch, the click sound shared by buttons and the pause
 * between bounce sounds.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/physics/collision.h"
#include "engine/ui/button.h"
#include "game/core/audio/audio_crossfade.h"
#include "game/core/audio/audio_manager.h"
#include "game/core/audio/ball_sound_simulator.h"
#include "game/core/audio/gui_sound.h"

using namespace engine;

namespace {

// A power of two, so the steps add up without rounding and 64 of them are exactly one second.
constexpr double kFrame = 1.0 / 64.0;

AudioSource& music_source(Runtime& rt, const char* name) {
    auto& source = rt.create_object(name).add<AudioSource>();
    source.set_clip(make_audio_clip(name, 120.0f));
    source.set_loop(true);
    // Switched on so that the tests can see the crossfader's start switch it off again.
    source.play_on_enable = true;
    return source;
}

// Three tracks: the menu music "BG", a fight track and a named entry without a source.
struct Music : ::testing::Test {
    // Members are built in the order they are declared, so the runtime must stay above the sources
    // and the fader that are created in it.
    Runtime rt;
    AudioSource& bg = music_source(rt, "BG");
    AudioSource& fight = music_source(rt, "Fight");
    AudioCrossfade& fader = rt.create_object("Music").add<AudioCrossfade>();

    Music() {
        // The fight track on purpose, not the menu music: the start has to replace it with the
        // "BG" entry.
        fader.audioSource1 = fight;
        fader.audioClipDataArray = {{"Fight", fight, 0.6f}, {"Boss", nullptr, 1.0f}, {"BG", bg, 0.8f}};
        rt.step(kFrame);
    }
};

TEST_F(Music, StartSilencesEveryEntryAndPlaysBG) {
    EXPECT_EQ(fader.audioSource1.get(), &bg);
    EXPECT_TRUE(bg.is_playing());
    EXPECT_FLOAT_EQ(bg.volume(), 0.8f);
    EXPECT_FALSE(fight.is_playing());
    EXPECT_EQ(fight.volume(), 0.0f);
    EXPECT_FALSE(fight.play_on_enable);
}

TEST_F(Music, CrossfadeRisesLinearlyDropsTheOldAndSwapsAfterTheDuration) {
    fader.StartCrossfade("Fight");
    EXPECT_TRUE(fader.isFading);
    EXPECT_TRUE(fight.is_playing());
    rt.run_for(1.0 - kFrame, kFrame);  // the call itself took the first frame's step
    // One second of two gives half of the target volume, 0.5 * 0.6 = 0.3. The volume in the table
    // is the goal of the fade, not full loudness.
    EXPECT_NEAR(fight.volume(), 0.3f, 0.01f) << "halfway, half of the fight track's 0.6";
    EXPECT_LT(bg.volume(), 0.8f * 0.5f) << "the old one falls faster than linearly";
    EXPECT_TRUE(bg.is_playing());

    fader.StartCrossfade("BG");
    // The second half of the fade plus two frames, so the end is surely passed. The old source is
    // then stopped as well as silent.
    rt.run_for(1.0 + 2 * kFrame, kFrame);
    EXPECT_FALSE(fader.isFading);
    EXPECT_FALSE(bg.is_playing());
    EXPECT_EQ(bg.volume(), 0.0f);
    EXPECT_FLOAT_EQ(fight.volume(), 0.6f);
    EXPECT_EQ(fader.audioSource1.get(), &fight) << "the call made during the fade changed nothing";
}

TEST_F(Music, UnknownSourcelessAndCurrentTargetsChangeNothing) {
    // Three different reasons to refuse: no such entry, an entry without a source, and the track
    // already playing. Starting a fade in these cases would fade out the music with nothing to
    // take its place.
    for (const char* target : {"Nope", "Boss", "BG"}) {
        SCOPED_TRACE(target);
        fader.StartCrossfade(target);
        EXPECT_FALSE(fader.isFading);
        rt.run_for(3.0, kFrame);
        EXPECT_TRUE(bg.is_playing()) << "the music never goes silent";
        EXPECT_FLOAT_EQ(bg.volume(), 0.8f);
    }
}

TEST(MusicStart, WithoutAPrimarySourceItSaysSoAndPlaysNothing) {
    Runtime rt;
    AudioSource& bg = music_source(rt, "BG");
    auto& fader = rt.create_object("Music").add<AudioCrossfade>();
    fader.audioClipDataArray = {{"BG", bg, 1.0f}};
    LogCapture log;
    rt.step(kFrame);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Please assign the primary audio source."));
    // The missing source is noticed before the entries are silenced, so the volume keeps its first
    // value.
    EXPECT_EQ(bg.volume(), 1.0f) << "no entry was touched";
    EXPECT_EQ(bg.play_count(), 0);
    EXPECT_FALSE(fader.audioSource1);
}

TEST(RandomPitch, KeepsTheSourcesClipWhenNoneIsGivenAndPitchesWithinBounds) {
    Runtime rt;
    auto& manager = rt.create_object("Audio").add<AudioManager>();
    auto& source = rt.create_object("Knife").add<AudioSource>();
    const AudioClipHandle own = make_audio_clip("Slash", 0.4f);
    source.set_clip(own);
    std::set<float> pitches;
    for (int i = 0; i < 20; ++i) {
        // The upper bound comes before the lower one in this call.
        manager.PlaySoundWithRandomPitch(&source, nullptr, 1.05f, 0.95f);
        EXPECT_EQ(source.clip(), own);
        EXPECT_GE(source.pitch(), 0.95f);
        EXPECT_LE(source.pitch(), 1.05f);
        pitches.insert(source.pitch());
    }
    EXPECT_EQ(source.play_count(), 20);
    // More than ten different values in twenty calls show that the pitch is drawn anew for each
    // play.
    EXPECT_GT(pitches.size(), 10u);
    const AudioClipHandle hit = make_audio_clip("Hit", 0.3f);
    manager.PlaySoundWithRandomPitch(&source, hit, 1.05f, 0.95f);
    EXPECT_EQ(source.clip(), hit);

    LogCapture log;
    manager.PlaySoundWithRandomPitch(nullptr, hit, 1.05f, 0.95f);
    EXPECT_TRUE(log.contains(LogLevel::Error, "AudioSource is null."));
}

TEST(ClickSound, EveryButtonWithTheComponentClicksOverThePlayingSound) {
    Runtime rt;
    Object& gui = rt.create_object("GUI");
    auto& source = gui.add<AudioSource>();
    source.play_on_enable = true;
    auto& sound = gui.add<GUI_Sound>();
    sound.clickSound = make_audio_clip("Click", 0.1f);
    Object& a = rt.create_object("Play");
    auto& play = a.add<Button>();
    a.add<Button_Sound>();
    Object& b = rt.create_object("Shop");
    auto& shop = b.add<Button>();
    b.add<Button_Sound>();
    rt.step(kFrame);
    EXPECT_FALSE(source.play_on_enable);

    LogCapture log;
    play.click();
    shop.click();
    // Both buttons go through the one source as one-shots, which lie over each other and over
    // whatever the source is playing.
    EXPECT_EQ(source.one_shot_count(), 2);
    EXPECT_EQ(log.count("play"), 2u);

    sound.clickSound = nullptr;
    play.click();
    EXPECT_EQ(source.one_shot_count(), 2) << "without a clip only the log line";
    EXPECT_EQ(log.count("play"), 3u);
}

TEST(CollisionSound, BouncesWithinTheCoolDownAreSilent) {
    struct Case {
        double gap;
        int plays;
    };
    // The two gaps lie on either side of the cool-down: a second bounce after 0.1 s is dropped,
    // one after 0.2 s is heard.
    for (const Case c : {Case{0.1, 1}, Case{0.2, 2}}) {
        SCOPED_TRACE(c.gap);
        Runtime rt;
        Object& ball = rt.create_object("Ball");
        auto& source = ball.add<AudioSource>();
        auto& sim = ball.add<ballSoundSimulator>();
        sim.audioClips = {make_audio_clip("Bounce1", 0.2f), make_audio_clip("Bounce2", 0.2f)};
        rt.step(0.0625);
        // The hook is called directly with an empty collision, so the timing depends on the gap
        // alone and not on physics.
        sim.on_collision_enter(Collision{});
        rt.run_for(c.gap, 0.0625 / 4);
        sim.on_collision_enter(Collision{});
        EXPECT_EQ(source.play_count(), c.plays);
        EXPECT_GE(source.pitch(), 0.8f);
        EXPECT_LE(source.pitch(), 1.2f);
        EXPECT_TRUE(source.clip() == sim.audioClips[0] || source.clip() == sim.audioClips[1]);
    }
}

}  // namespace
