#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/media/audio_clip.h"
#include "engine/tween/ease.h"

namespace engine {
class AudioSource;
class RectTransform;
}  // namespace engine

// Grows an element from nothing on its first frame, with a sound once it is full size.
class UIScaleEffect : public engine::Script {
public:
    bool ignore_time_scale = true;
    engine::Ref<engine::RectTransform> uiElement;
    engine::Ease easeType = engine::Ease::OutBounce;
    float duration = 1.0f;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipHandle ui_audio_clip;

    void start() override;
};
