#pragma once

#include "engine/core/maths.h"

enum class CameraShakeState { FadingIn = 0, FadingOut = 1, Sustained = 2, Inactive = 3 };

// One shake: smooth noise scaled by a magnitude, fading in and out, with per-axis influences on
// the camera's position and rotation (degrees). The shaker advances it and drops it when it has
// faded out.
class CameraShakeInstance {
public:
    // A fading shake: it rises over fadeInTime (at once when 0), then falls over fadeOutTime.
    CameraShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    // A sustained shake, silent until StartFadeIn and held until StartFadeOut.
    CameraShakeInstance(float magnitude, float roughness);

    float Magnitude = 0.0f;
    float Roughness = 0.0f;
    engine::Vec3 PositionInfluence{0.0f};
    engine::Vec3 RotationInfluence{0.0f};
    bool DeleteOnInactive = true;
    float roughMod = 1.0f;
    float magnMod = 1.0f;
    float fadeOutDuration = 0.0f;
    float fadeInDuration = 0.0f;
    bool sustain = false;
    float currentFadeTime = 0.0f;
    // Where the noise is read; starts at a random whole number so shakes differ.
    float tick = 0.0f;
    engine::Vec3 amt{0.0f};

    // This frame's offset; advances the fades and the noise by the frame's game time.
    engine::Vec3 UpdateShake();
    // A time of 0 or less ends (or fills) the fade at once.
    void StartFadeOut(float fadeOutTime);
    void StartFadeIn(float fadeInTime);

    bool IsShaking() const { return currentFadeTime > 0.0f || sustain; }
    bool IsFadingOut() const { return !sustain && currentFadeTime > 0.0f; }
    bool IsFadingIn() const { return currentFadeTime < 1.0f && sustain && fadeInDuration > 0.0f; }
    CameraShakeState CurrentState() const;

    float ScaleRoughness() const { return roughMod; }
    void ScaleRoughness(float value) { roughMod = value; }
    float ScaleMagnitude() const { return magnMod; }
    void ScaleMagnitude(float value) { magnMod = value; }
    float NormalizedFadeTime() const { return currentFadeTime; }
};
