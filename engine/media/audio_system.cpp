/*
 * Keeps a bounded log of started sounds, oldest first, together with the listener volume. Sources
 * and play_at_point() fill in a PlayRecord and pass it to record(), which adds the times and
 * frame; the queries then scan the log.
 */
#include "engine/media/audio_system.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"

namespace engine {

namespace {
// Gives clip_name() something lasting to return by reference when a record has no clip.
const std::string kNoClip;
}

const std::string& PlayRecord::clip_name() const { return clip ? clip->name() : kNoClip; }

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime) {}

void AudioSystem::set_listener_volume(float volume) {
    if (std::isfinite(volume)) listener_volume_ = maths::clamp01(volume);
}

void AudioSystem::record(PlayRecord r) {
    r.time = runtime_.time();
    r.unscaled_time = runtime_.unscaled_time();
    r.frame = runtime_.frame_count();
    // Makes room first, so the log never exceeds kMaxRecords; the oldest entry is lost.
    if (plays_.size() >= kMaxRecords) plays_.pop_front();
    plays_.push_back(std::move(r));
}

std::size_t AudioSystem::play_count(std::string_view clip_name) const {
    std::size_t n = 0;
    for (const PlayRecord& r : plays_) n += r.clip && r.clip->name() == clip_name;
    return n;
}

// The pointers refer into the log itself: each is valid until its entry is dropped by record() or
// clear_plays().
std::vector<const PlayRecord*> AudioSystem::plays_of(const AudioSource& source) const {
    std::vector<const PlayRecord*> out;
    for (const PlayRecord& r : plays_)
        if (r.source.get() == &source) out.push_back(&r);
    return out;
}

void AudioSystem::play_at_point(const AudioClipHandle& clip, const Vec3& position, float volume) {
    PlayRecord r;
    r.kind = PlayKind::AtPoint;
    r.clip = clip;
    r.volume = std::isfinite(volume) ? maths::clamp01(volume) : 1.0f;
    r.spatial_blend = 1.0f;
    r.position = position;
    record(std::move(r));
}

}  // namespace engine
