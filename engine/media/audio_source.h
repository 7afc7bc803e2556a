#pragma once

#include "engine/core/component.h"
#include "engine/media/audio_clip.h"

namespace engine {

// Which clock a source's playback runs on. Real time is the default: sound goes on at time
// scale 0, as a sound device would; Game makes playback follow game time instead.
enum class AudioClock { Real, Game };

// A sound emitter. Nothing is heard; what it plays is recorded in the AudioSystem, and
// is_playing() follows the clip's length at the source's pitch on the source's clock.
//
// - play() starts the clip from the beginning (again, if it was playing); while playing,
//   is_playing() holds until length / |pitch| seconds have gone by, or for ever when looping
//   (pitch 0 holds the sound where it is).
// - play_one_shot() sounds a clip over whatever plays, without changing the source's clip;
//   is_playing() also holds while a one-shot lasts. stop() ends one-shots too.
// - A source that is disabled or on an inactive object refuses to play, with a warning.
//   Disabling stops it; enabling plays the clip when play_on_enable is set.
// - Every play and one-shot reaching an enabled source is recorded, with or without a clip.
class AudioSource : public Component {
public:
    const AudioClipHandle& clip() const { return clip_; }
    // Changing the clip stops what the old one was playing.
    void set_clip(AudioClipHandle clip);

    float volume() const { return volume_; }
    void set_volume(float volume);  // 0..1
    float pitch() const { return pitch_; }
    void set_pitch(float pitch);  // -3..3
    bool loop() const { return loop_; }
    void set_loop(bool loop);
    float spatial_blend() const { return spatial_blend_; }
    void set_spatial_blend(float blend);  // 0 flat .. 1 fully positional
    bool mute = false;
    bool play_on_enable = false;
    AudioClock clock() const { return clock_; }
    void set_clock(AudioClock clock);

    void play();
    void play_one_shot(const AudioClipHandle& clip, float volume_scale = 1.0f);
    void stop();
    void pause();
    void unpause();
    bool is_playing() const;
    bool is_paused() const { return state_ == State::Paused; }
    // Playback position in the clip, in seconds.
    float time() const;
    void set_time(float seconds);

    int play_count() const { return play_count_; }
    int one_shot_count() const { return one_shot_count_; }

    void on_enable() override;
    void on_disable() override;

private:
    enum class State { Stopped, Playing, Paused };

    double now() const;
    double position_at(double now) const;
    void rebase();
    bool refuse(const char* what) const;

    AudioClipHandle clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    float spatial_blend_ = 0.0f;
    AudioClock clock_ = AudioClock::Real;
    State state_ = State::Stopped;
    // Playback position (clip seconds, unwrapped) at the clock reading base_clock_.
    double base_position_ = 0.0;
    double base_clock_ = 0.0;
    double one_shots_until_ = -1.0;
    int play_count_ = 0;
    int one_shot_count_ = 0;
};

}  // namespace engine
