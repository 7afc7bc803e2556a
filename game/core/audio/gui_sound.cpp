#include "game/core/audio/gui_sound.h"

#include "engine/core/log.h"
#include "engine/media/audio_source.h"
#include "engine/ui/button.h"

void GUI_Sound::awake() {
    audioSource = get<engine::AudioSource>();
    if (audioSource) audioSource->play_on_enable = false;
}

void GUI_Sound::PlayClickSound() {
    engine::log::info("play");
    if (clickSound && audioSource) audioSource->play_one_shot(clickSound);
}

void Button_Sound::start() {
    button = get<engine::Button>();
    if (button) button->add_listener(*this, [this] { OnButtonClick(); });
}

void Button_Sound::OnButtonClick() { GUI_Sound::Instance().PlayClickSound(); }
