#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/media/audio_clip.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

// Footstep sounds of a walking AI, played from the walk clips' events while it actually moves.
class AI_Foot_Steep : public engine::Script {
public:
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::AudioClipHandle> footstepSounds;
    engine::Ref<engine::Animator> animator;
    float min_pitch = 0.9f;
    float max_pitch = 1.1f;

    void awake() override;
    void start() override;

    void PlayFootstepSound();

    // "SPEED" below this is standing still.
    static constexpr float kWalkingSpeed = 0.1f;
};
