#pragma once

#include <optional>

#include "engine/core/maths.h"
#include "engine/core/routine.h"
#include "game/core/singleton.h"

// A short random jitter of its object's local position, eased back to where the object rests.
class Camera_Shake : public Singleton<Camera_Shake> {
public:
    float defaultShakeDuration = 0.3f;
    float defaultShakeMagnitude = 0.2f;
    // The ease back lasts 1 / dampingSpeed seconds.
    float dampingSpeed = 2.0f;
    engine::Vec3 initialPosition{0.0f};
    engine::RoutineHandle shakeCoroutine;

    void awake() override;

    // A shake already running gives way to the new one, around the same rest position.
    void TriggerShake(float duration, float magnitude);
    // Missing values take the defaults; the damping given here is not used.
    void TriggerShake(std::optional<float> duration = std::nullopt,
                      std::optional<float> magnitude = std::nullopt,
                      std::optional<float> damping = std::nullopt);

private:
    engine::Routine Shake(float duration, float magnitude);
};
