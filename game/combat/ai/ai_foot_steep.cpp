/*
 * Plays one random clip from footstepSounds, at a random pitch, each time the exposed
 * PlayFootstepSound is called while the animator's speed float has reached kWalkingSpeed.
 */
#include "game/combat/ai/ai_foot_steep.h"

#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "game/combat/ai/brain_motion.h"

void AI_Foot_Steep::awake() {
    expose("PlayFootstepSound", [this] { PlayFootstepSound(); });
}

void AI_Foot_Steep::start() {
    if (!audioSource) audioSource = get<engine::AudioSource>();
}

void AI_Foot_Steep::PlayFootstepSound() {
    if (footstepSounds.empty() || !animator || !audioSource) return;
    // The negated >= also turns away a NaN speed, which a plain < would let through.
    if (!(animator->get_float(combat_ai::kSpeedParameter) >= kWalkingSpeed)) return;
    engine::Random& random = runtime().random();
    const auto index =
        static_cast<std::size_t>(random.range(int32_t{0}, static_cast<int32_t>(footstepSounds.size())));
    audioSource->set_pitch(random.range(min_pitch, max_pitch));
    audioSource->play_one_shot(footstepSounds[index]);
}
