#include "game/core/audio/audio_crossfade.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"

AudioClipData::AudioClipData(std::string description, engine::Ref<engine::AudioSource> audioSource,
                             float maxVolume)
    : description(std::move(description)), audioSource(std::move(audioSource)), maxVolume(maxVolume) {}

void AudioCrossfade::start() {
    if (!init()) return;
    setDefaultAudioSource("BG");
}

bool AudioCrossfade::init() {
    if (!audioSource1) {
        engine::log::error("Please assign the primary audio source.");
        return false;
    }
    for (AudioClipData& entry : audioClipDataArray) {
        if (!entry.audioSource) continue;
        entry.audioSource->play_on_enable = false;
        entry.audioSource->set_volume(0.0f);
        entry.audioSource->stop();
    }
    return true;
}

void AudioCrossfade::setDefaultAudioSource(const std::string& description) {
    for (AudioClipData& entry : audioClipDataArray) {
        if (entry.description != description || !entry.audioSource) continue;
        audioSource1 = entry.audioSource;
        audioSource1->set_volume(entry.maxVolume);
        audioSource1->play();
        return;
    }
}

void AudioCrossfade::StartCrossfade(const std::string& targetDescription) {
    if (isFading) return;
    for (AudioClipData& entry : audioClipDataArray) {
        if (entry.description != targetDescription || !entry.audioSource) continue;
        // Fading a source into itself would end by stopping it: the music would go silent.
        if (entry.audioSource == audioSource1) return;
        entry.audioSource->set_volume(0.0f);
        entry.audioSource->play();
        start_routine(fade(entry.audioSource, entry.maxVolume));
        return;
    }
}

engine::Routine AudioCrossfade::fade(engine::Ref<engine::AudioSource> next, float maxVolume) {
    isFading = true;
    engine::Ref<engine::AudioSource> previous = audioSource1;
    float timer = 0.0f;
    while (timer < fadeDuration) {
        timer += runtime().delta_time();
        const float t = engine::maths::clamp01(timer / fadeDuration);
        // Scaled by what is left each frame, so the old track drops away faster than the new
        // one rises.
        if (previous) previous->set_volume(previous->volume() * (1.0f - t));
        if (next) next->set_volume(t * maxVolume);
        co_await engine::NextFrame{};
    }
    if (previous) {
        previous->set_volume(0.0f);
        previous->stop();
    }
    if (next) next->set_volume(maxVolume);
    audioSource1 = next;
    isFading = false;
}
