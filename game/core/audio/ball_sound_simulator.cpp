#include "game/core/audio/ball_sound_simulator.h"

#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"

void ballSoundSimulator::awake() { lastPlayTime = -cooldownTime; }

void ballSoundSimulator::start() { audioSource = get<engine::AudioSource>(); }

void ballSoundSimulator::on_collision_enter(const engine::Collision&) {
    const float now = static_cast<float>(runtime().time());
    if (now - lastPlayTime <= cooldownTime) return;
    // A scene without clips or a source stays silent rather than failing on every bounce.
    if (audioClips.empty() || !audioSource) return;
    engine::Random& random = runtime().random();
    const auto index = random.range(0, static_cast<int32_t>(audioClips.size()));
    audioSource->set_clip(audioClips[static_cast<std::size_t>(index)]);
    audioSource->set_pitch(random.range(minPitch, maxPitch));
    audioSource->play();
    lastPlayTime = now;
}
