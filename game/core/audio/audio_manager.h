#pragma once

#include "engine/media/audio_clip.h"
#include "game/core/singleton.h"

namespace engine {
class AudioSource;
}

// Plays effects with a little pitch spread, so repeated hits do not sound identical.
class AudioManager : public Singleton<AudioManager> {
public:
    // Without a clip the source replays its own.
    void PlaySoundWithRandomPitch(engine::AudioSource* source, const engine::AudioClipHandle& clip,
                                  float maxPitch, float minPitch);
};
