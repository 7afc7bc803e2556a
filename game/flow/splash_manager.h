#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Animator;
class AudioSource;
class Object;
}  // namespace engine

// The splash that opens a launch: played once, hidden on every later visit of
// its scene, and optionally followed by the app-open ad. Its clip drives it
// through three animation events.
class Splash_Manager : public engine::Script {
public:
    // Whether the splash has played in this launch; a new launch starts with it
    // clear.
    static bool& splashPlayed();

    bool debugg_skip_splash = false;
    bool show_open_ad_when_loading_end = false;
    engine::Ref<engine::Object> splash_object;
    // Taken from the splash manager's own object; the animator has "flash" and
    // "disappear".
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> audioSource;

    void flash_sound();
    void disappear();
    void on_splash_end();

    void awake() override;
    void start() override;

private:
    struct ClassState {
        bool played = false;
    };
};
