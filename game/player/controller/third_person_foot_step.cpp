/*
 * Samples the animator's foot curve each frame and compares its sign with the previous sample to
 * time the steps.
 */
#include "game/player/controller/third_person_foot_step.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "game/core/pool/simultaneous_sounds_pool_manager.h"
#include "game/player/controller/required.h"

namespace {
constexpr float kCurveZero = 1e-5f;
constexpr float kMinPitch = 0.9f;
constexpr float kMaxPitch = 1.1f;
}  // namespace

void Third_Person_Foot_Step::update() {
    engine::Animator& animator = Brask::Player::required(Animator, "The animator of Third_Person_Foot_Step");
    float value = animator.get_float(Footstep);
    if (std::abs(value) < kCurveZero) value = 0.0f;
    footstep = value;
    // Both samples must be nonzero with opposite signs: 0.2 then -0.1 makes a step, 0.2 then 0
    // does not.
    const bool crossed = (_lastFootstep > 0.0f && value < 0.0f) || (_lastFootstep < 0.0f && value > 0.0f);
    if (crossed) {
        engine::Object* sound =
            SimultaneousSounds_Pool_Manager::Instance().generate_sound(step_sound_pool_tag);
        // The pool may give no object, or one without a source; the step then goes without pitch
        // and volume changes.
        if (engine::AudioSource* source = sound ? sound->get<engine::AudioSource>() : nullptr) {
            source->set_pitch(runtime().random().range(kMinPitch, kMaxPitch));
            // With the default limits, a SPEED of 0.1 is lifted to a volume of 0.2.
            source->set_volume(
                engine::maths::clamp(animator.get_float("SPEED") * max_volume, min_volume, max_volume));
        }
    }
    _lastFootstep = footstep;
}
