/*
 * Forwards the listener volume to the runtime's AudioSystem, so all listeners of one runtime share
 * a single value.
 */
#include "engine/media/audio_listener.h"

#include "engine/core/runtime.h"
#include "engine/media/audio_system.h"

namespace engine {

float AudioListener::volume(Runtime& runtime) { return runtime.system<AudioSystem>().listener_volume(); }

void AudioListener::set_volume(Runtime& runtime, float volume) {
    runtime.system<AudioSystem>().set_listener_volume(volume);
}

}  // namespace engine
