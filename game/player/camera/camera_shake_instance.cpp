/*
 * Turns a moving position in Perlin noise into a three-axis offset, scaled by magnitude and by a
 * fade level. The sustain flag decides the direction: while set, the level rises or holds, and
 * once cleared it falls. UpdateShake moves both the level and the noise position, so calling it
 * twice in a frame ages the shake twice. CurrentState is derived from the level, the flag and the
 * fade-in length, with no state stored separately.
 */
#include "game/player/camera/camera_shake_instance.h"

#include <cmath>

#include "engine/core/runtime.h"

namespace {

float random_tick() { return static_cast<float>(engine::Runtime::current().random().range(-100, 100)); }

}  // namespace

// Without a fade-in the shake starts at full level with sustain off, so its first update already
// begins the fall.
CameraShakeInstance::CameraShakeInstance(float magnitude, float roughness, float fadeInTime,
                                         float fadeOutTime)
    : Magnitude(magnitude),
      Roughness(roughness),
      fadeOutDuration(fadeOutTime),
      fadeInDuration(fadeInTime),
      sustain(fadeInTime > 0.0f),
      currentFadeTime(fadeInTime > 0.0f ? 0.0f : 1.0f),
      tick(random_tick()) {}

CameraShakeInstance::CameraShakeInstance(float magnitude, float roughness)
    : Magnitude(magnitude), Roughness(roughness), sustain(true), tick(random_tick()) {}

engine::Vec3 CameraShakeInstance::UpdateShake() {
    using engine::maths::perlin_noise;
    const float dt = engine::Runtime::current().delta_time();
    amt = {perlin_noise(tick, 0.0f) - 0.5f, perlin_noise(0.0f, tick) - 0.5f, perlin_noise(tick, tick) - 0.5f};

    // With a fade-in of 0.1 s and frames of 0.06 s the level goes 0.6, then 1.2; the third call
    // clears sustain and starts the fall in that same call. With no fade-out length it stays held.
    if (fadeInDuration > 0.0f && sustain) {
        if (currentFadeTime < 1.0f)
            currentFadeTime += dt / fadeInDuration;
        else if (fadeOutDuration > 0.0f)
            sustain = false;
    }
    if (!sustain) {
        // A fade-out of no length is over now; dividing by it would put the camera at infinity.
        if (fadeOutDuration > 0.0f)
            currentFadeTime -= dt / fadeOutDuration;
        else
            currentFadeTime = 0.0f;
    }

    // The noise slows along with the level during a fade-out, but runs at full pace while
    // sustained.
    const float advance = dt * Roughness * roughMod * (sustain ? 1.0f : currentFadeTime);
    // Keep the noise position usable: a non-finite one would read the same flat value forever.
    if (std::isfinite(tick + advance)) tick += advance;

    return amt * Magnitude * magnMod * currentFadeTime;
}

void CameraShakeInstance::StartFadeOut(float fadeOutTime) {
    if (fadeOutTime <= 0.0f) currentFadeTime = 0.0f;
    fadeOutDuration = fadeOutTime;
    fadeInDuration = 0.0f;
    sustain = false;
}

void CameraShakeInstance::StartFadeIn(float fadeInTime) {
    if (fadeInTime <= 0.0f) currentFadeTime = 1.0f;
    fadeInDuration = fadeInTime;
    // A leftover fade-out length would end the hold as soon as the rise was complete.
    fadeOutDuration = 0.0f;
    sustain = true;
}

CameraShakeState CameraShakeInstance::CurrentState() const {
    // The order matters: a rising or falling shake also satisfies IsShaking, so that test comes
    // last.
    if (IsFadingIn()) return CameraShakeState::FadingIn;
    if (IsFadingOut()) return CameraShakeState::FadingOut;
    if (IsShaking()) return CameraShakeState::Sustained;
    return CameraShakeState::Inactive;
}
