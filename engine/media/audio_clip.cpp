/*
 * Builds immutable clip descriptions, replacing unusable input as it goes: a bad length becomes 0,
 * a bad rate 44100 and a bad channel count 1.
 */
#include "engine/media/audio_clip.h"

#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, float length, int frequency, int channels)
    : name_(std::move(name)),
      length_(std::isfinite(length) && length > 0.0f ? length : 0.0f),
      frequency_(frequency > 0 ? frequency : 44100),
      channels_(channels > 0 ? channels : 1) {}

int AudioClip::samples() const {
    // Rounds to nearest: 0.5 s at 44100 gives 22050.
    return static_cast<int>(std::lround(static_cast<double>(length_) * frequency_));
}

AudioClipHandle make_audio_clip(std::string name, float length) {
    return std::make_shared<const AudioClip>(std::move(name), length);
}

}  // namespace engine
