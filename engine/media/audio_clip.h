#pragma once

#include <memory>
#include <string>

namespace engine {

// Sound data by name and length; nothing is decoded. Sources and scene data share clips
// through AudioClipHandle.
class AudioClip {
public:
    AudioClip(std::string name, float length, int frequency = 44100, int channels = 2);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames over the whole length.
    int samples() const;

private:
    std::string name_;
    float length_;
    int frequency_;
    int channels_;
};

using AudioClipHandle = std::shared_ptr<const AudioClip>;

AudioClipHandle make_audio_clip(std::string name, float length);

}  // namespace engine
