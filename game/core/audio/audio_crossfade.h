#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/singleton.h"

namespace engine {
class AudioSource;
}

// One named music source of the crossfader.
struct AudioClipData {
    std::string description;
    engine::Ref<engine::AudioSource> audioSource;
    // The volume the source plays at once faded in.
    float maxVolume = 1.0f;

    AudioClipData() = default;
    AudioClipData(std::string description, engine::Ref<engine::AudioSource> audioSource, float maxVolume);
};

// Background music over several named sources: starts "BG" and fades between sources by name.
class AudioCrossfade : public Singleton<AudioCrossfade> {
public:
    // The source heard last; the scene must set one before start.
    engine::Ref<engine::AudioSource> audioSource1;
    float fadeDuration = 2.0f;
    std::vector<AudioClipData> audioClipDataArray;
    bool isFading = false;

    void start() override;

    // Silences every entry; false (with an error) when no primary source was set.
    bool init();
    void setDefaultAudioSource(const std::string& description);
    // Ignored while a fade runs, for unknown names and for the source already heard.
    void StartCrossfade(const std::string& targetDescription);

private:
    engine::Routine fade(engine::Ref<engine::AudioSource> next, float maxVolume);
};
