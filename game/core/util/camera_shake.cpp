#include "game/core/util/camera_shake.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"

void Camera_Shake::awake() { initialPosition = transform().local_position(); }

void Camera_Shake::TriggerShake(float duration, float magnitude) {
    shakeCoroutine.stop();
    shakeCoroutine = start_routine(Shake(duration, magnitude));
}

void Camera_Shake::TriggerShake(std::optional<float> duration, std::optional<float> magnitude,
                                std::optional<float> /*damping*/) {
    TriggerShake(duration.value_or(defaultShakeDuration), magnitude.value_or(defaultShakeMagnitude));
}

engine::Routine Camera_Shake::Shake(float duration, float magnitude) {
    // The camera must never be handed an endless offset.
    if (!std::isfinite(magnitude)) magnitude = 0.0f;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        transform().set_local_position(initialPosition + runtime().random().inside_unit_sphere() * magnitude);
        elapsed += runtime().delta_time();
        co_await engine::next_frame();
    }
    // No damping means no way back but a jump; an endless ease would leave the camera off its rest.
    if (dampingSpeed > 0.0f) {
        const float back_time = 1.0f / dampingSpeed;
        const engine::Vec3 from = transform().local_position();
        float eased = 0.0f;
        while (eased < back_time) {
            transform().set_local_position(from + (initialPosition - from) *
                                                      engine::maths::clamp01(eased / back_time));
            eased += runtime().delta_time();
            co_await engine::next_frame();
        }
    }
    transform().set_local_position(initialPosition);
    shakeCoroutine.reset();
}
