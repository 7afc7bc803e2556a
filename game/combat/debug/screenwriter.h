#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/media/audio_clip.h"

namespace engine {
class AudioSource;
}

// A scripted moment for recording videos: a while into the scene the melee chaser starts
// chasing from anywhere, with a laugh.
class Screenwriter : public engine::Script {
public:
    bool hasChangedChaseDistance = false;
    engine::Ref<engine::AudioSource> audio;
    engine::AudioClipHandle laught_clip;

    void awake() override;
    void start() override;
    void update() override;

    void ChangeChaseDistance();
};
