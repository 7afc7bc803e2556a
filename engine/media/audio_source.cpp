#include "engine/media/audio_source.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_system.h"

namespace engine {

double AudioSource::now() const {
    const Runtime& rt = runtime();
    return clock_ == AudioClock::Real ? rt.unscaled_time() : rt.time();
}

double AudioSource::position_at(double t) const {
    if (state_ != State::Playing) return base_position_;
    // The sign of the pitch is dropped, so negative pitch also advances: from 2 s, 3 clock seconds
    // at pitch -0.5 reach 3.5 s. The result may exceed the clip's length; callers wrap or cap it.
    return base_position_ + (t - base_clock_) * std::fabs(static_cast<double>(pitch_));
}

// Pins the position reached so far, before something that changes how it moves from here on.
void AudioSource::rebase() {
    const double t = now();
    base_position_ = position_at(t);
    base_clock_ = t;
}

void AudioSource::set_clip(AudioClipHandle clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    state_ = State::Stopped;
    base_position_ = 0.0;
}

void AudioSource::set_volume(float volume) {
    if (std::isfinite(volume)) volume_ = maths::clamp01(volume);
}

void AudioSource::set_pitch(float pitch) {
    if (!std::isfinite(pitch)) return;
    // Must precede the new pitch, or the time already played would be recounted at the new speed.
    rebase();
    pitch_ = maths::clamp(pitch, -3.0f, 3.0f);
}

void AudioSource::set_loop(bool loop) {
    if (loop_ && !loop && clip_ && clip_->length() > 0.0f && state_ != State::Stopped) {
        // Keep the position inside the current loop so the sound ends at this loop's end.
        rebase();
        // With a 4 s clip at position 10, this leaves 2, so 2 s remain at pitch 1. Unwrapped, 10
        // would already be past the end and the sound would stop at once.
        base_position_ = std::fmod(base_position_, static_cast<double>(clip_->length()));
    }
    loop_ = loop;
}

void AudioSource::set_spatial_blend(float blend) {
    if (std::isfinite(blend)) spatial_blend_ = maths::clamp01(blend);
}

void AudioSource::set_clock(AudioClock clock) {
    if (clock == clock_) return;
    rebase();
    clock_ = clock;
    // rebase() read the old clock; the start must be read again from the new one, or the gap
    // between the two clocks would count as playback.
    base_clock_ = now();
}

bool AudioSource::refuse(const char* what) const {
    if (active_and_enabled()) return false;
    log::engine_warning(
        fmt::format("The audio source on '{}' is disabled and cannot {}.", object().name(), what));
    return true;
}

void AudioSource::play() {
    if (refuse("play")) return;
    // Without a clip nothing plays, yet the call is still counted and recorded below.
    state_ = clip_ ? State::Playing : State::Stopped;
    base_position_ = 0.0;
    base_clock_ = now();
    ++play_count_;
    PlayRecord r;
    r.kind = PlayKind::Play;
    r.clip = clip_;
    r.volume = volume_;
    r.pitch = pitch_;
    r.spatial_blend = spatial_blend_;
    r.loop = loop_;
    r.position = transform().position();
    r.source = this;
    r.source_name = object().name();
    runtime().system<AudioSystem>().record(std::move(r));
}

void AudioSource::play_one_shot(const AudioClipHandle& clip, float volume_scale) {
    if (refuse("play a one-shot")) return;
    if (!clip)
        log::engine_warning(fmt::format("The audio source on '{}' was asked for a one-shot without a clip.",
                                        object().name()));
    const float scale = std::isfinite(volume_scale) ? std::max(0.0f, volume_scale) : 1.0f;
    if (clip && pitch_ != 0.0f) {
        const double until =
            now() + static_cast<double>(clip->length()) / std::fabs(static_cast<double>(pitch_));
        one_shots_until_ = std::max(one_shots_until_, until);
    } else if (clip) {
        one_shots_until_ = std::numeric_limits<double>::infinity();
    }
    ++one_shot_count_;
    PlayRecord r;
    r.kind = PlayKind::OneShot;
    r.clip = clip;
    r.volume = volume_ * scale;
    r.volume_scale = scale;
    r.pitch = pitch_;
    r.spatial_blend = spatial_blend_;
    r.position = transform().position();
    r.source = this;
    r.source_name = object().name();
    runtime().system<AudioSystem>().record(std::move(r));
}

void AudioSource::stop() {
    state_ = State::Stopped;
    base_position_ = 0.0;
    one_shots_until_ = -1.0;
}

void AudioSource::pause() {
    if (state_ != State::Playing) return;
    // Pinned before the state changes, because position_at() only advances while Playing.
    rebase();
    state_ = State::Paused;
}

void AudioSource::unpause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    // Restarts the measurement here, so the time spent paused is not counted as playback.
    base_clock_ = now();
}

bool AudioSource::is_playing() const {
    const double t = now();
    // One-shots are checked first: they count even when the source's own clip is stopped, paused
    // or missing.
    if (t < one_shots_until_) return true;
    if (state_ != State::Playing || !clip_) return false;
    if (loop_) return true;
    return position_at(t) < static_cast<double>(clip_->length());
}

float AudioSource::time() const {
    if (!clip_ || clip_->length() <= 0.0f) return 0.0f;
    const double length = clip_->length();
    const double p = position_at(now());
    return static_cast<float>(loop_ ? std::fmod(p, length) : std::min(p, length));
}

void AudioSource::set_time(float seconds) {
    if (!std::isfinite(seconds) || !clip_) return;
    base_position_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clip_->length()));
    // Pairs the new position with the present, so playback goes on from there without adding the
    // time since the old base.
    base_clock_ = now();
}

void AudioSource::on_enable() {
    if (play_on_enable) play();
}

void AudioSource::on_disable() { stop(); }

}  // namespace engine
