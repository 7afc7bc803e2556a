#include "game/flow/splash_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "game/services/ads/pellix_open_ad.h"

bool& Splash_Manager::splashPlayed() { return engine::Runtime::current().class_state<ClassState>().played; }

void Splash_Manager::awake() {
    animator = get<engine::Animator>();
    audioSource = get<engine::AudioSource>();
    expose("flash_sound", [this] { flash_sound(); });
    expose("disappear", [this] { disappear(); });
    expose("on_splash_end", [this] { on_splash_end(); });
}

void Splash_Manager::start() {
    if (debugg_skip_splash) {
        if (splash_object) splash_object->set_active(false);
        on_splash_end();
        return;
    }
    if (splashPlayed()) {
        if (splash_object) splash_object->set_active(false);
        engine::log::info("Splash has already been played during this game launch.");
        return;
    }
    if (animator) animator->play("flash", 0);
    splashPlayed() = true;
}

void Splash_Manager::flash_sound() {
    if (audioSource) audioSource->play();
}

void Splash_Manager::disappear() {
    if (animator) animator->play("disappear", 0);
}

void Splash_Manager::on_splash_end() {
    if (show_open_ad_when_loading_end) Pellix_Open_Ad::Instance().ShowOpenAd();
    object().set_active(false);
}
