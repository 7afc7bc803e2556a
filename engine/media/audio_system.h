#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/media/audio_clip.h"

namespace engine {

class AudioSource;
class Runtime;

enum class PlayKind { Play, OneShot, AtPoint };

// One sound started: what, how loud, from where and when. Volume is the source's volume times
// the one-shot scale, before the listener volume.
struct PlayRecord {
    PlayKind kind = PlayKind::Play;
    AudioClipHandle clip;  // may be empty: the call was made, nothing sounded
    float volume = 1.0f;
    float volume_scale = 1.0f;
    float pitch = 1.0f;
    float spatial_blend = 0.0f;
    bool loop = false;
    Vec3 position{0.0f};
    Ref<AudioSource> source;
    std::string source_name;
    double time = 0.0;           // game time
    double unscaled_time = 0.0;  // real time
    uint64_t frame = 0;

    const std::string& clip_name() const;
};

// The launch's audio state: the listener volume and the record of every sound started, which
// tests read instead of listening. The record keeps the newest kMaxRecords entries.
class AudioSystem {
public:
    static constexpr std::size_t kMaxRecords = 10000;

    explicit AudioSystem(Runtime& runtime);

    float listener_volume() const { return listener_volume_; }
    void set_listener_volume(float volume);

    void record(PlayRecord record);
    const std::deque<PlayRecord>& plays() const { return plays_; }
    std::size_t play_count(std::string_view clip_name) const;
    std::vector<const PlayRecord*> plays_of(const AudioSource& source) const;
    void clear_plays() { plays_.clear(); }

    // A fire-and-forget sound at a point, with no source object.
    void play_at_point(const AudioClipHandle& clip, const Vec3& position, float volume = 1.0f);

private:
    Runtime& runtime_;
    float listener_volume_ = 1.0f;
    std::deque<PlayRecord> plays_;
};

}  // namespace engine
