#include "game/core/audio/audio_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"

void AudioManager::PlaySoundWithRandomPitch(engine::AudioSource* source, const engine::AudioClipHandle& clip,
                                            float maxPitch, float minPitch) {
    if (!source) {
        engine::log::error("AudioSource is null.");
        return;
    }
    if (clip) source->set_clip(clip);
    source->set_pitch(runtime().random().range(minPitch, maxPitch));
    source->play();
}
