/*
 * Each factory returns shared ownership, so a caller can keep the pointer to scale or fade the
 * shake while a shaker also holds it; a separate instance per call keeps fade levels and noise
 * positions independent.
 */
#pragma once

#include <memory>

#include "game/player/camera/camera_shake_instance.h"

// Ready-made fading shakes, each a new instance to hand to CameraShaker::Shake.
class CameraShakePresets {
public:
    static std::shared_ptr<CameraShakeInstance> Scare();
    static std::shared_ptr<CameraShakeInstance> Bump();
    static std::shared_ptr<CameraShakeInstance> Explosion();
    static std::shared_ptr<CameraShakeInstance> Earthquake();
    static std::shared_ptr<CameraShakeInstance> BadTrip();
    static std::shared_ptr<CameraShakeInstance> HandheldCamera();
    static std::shared_ptr<CameraShakeInstance> Vibration();
    static std::shared_ptr<CameraShakeInstance> RoughDriving();
};
