#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/media/audio_clip.h"

namespace engine {
class AudioSource;
}

// A bounce sound on collisions: a random clip at a random pitch, at most one per cool-down.
class ballSoundSimulator : public engine::Script {
public:
    std::vector<engine::AudioClipHandle> audioClips;
    float minPitch = 0.8f;
    float maxPitch = 1.2f;
    // Seconds of game time.
    float cooldownTime = 0.15f;
    engine::Ref<engine::AudioSource> audioSource;
    // So the very first collision sounds.
    float lastPlayTime = -0.15f;

    void awake() override;
    void start() override;
    void on_collision_enter(const engine::Collision& collision) override;
};
