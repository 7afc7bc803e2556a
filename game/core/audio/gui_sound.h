#pragma once

#include "engine/core/ref.h"
#include "engine/media/audio_clip.h"
#include "game/core/singleton.h"

namespace engine {
class AudioSource;
class Button;
}  // namespace engine

// The interface click sound, played over whatever the source is doing.
class GUI_Sound : public Singleton<GUI_Sound> {
public:
    engine::AudioClipHandle clickSound;
    engine::Ref<engine::AudioSource> audioSource;

    void awake() override;
    void PlayClickSound();
};

// Put on a button to make it click audibly.
class Button_Sound : public engine::Script {
public:
    engine::Ref<engine::Button> button;

    void start() override;
    void OnButtonClick();
};
