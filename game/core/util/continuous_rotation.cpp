/*
 * Scales the turn by frame time: 90 degrees per second gives 1.8 degrees in 0.02 seconds.
 */
#include "game/core/util/continuous_rotation.h"

#include "engine/core/runtime.h"
#include "engine/core/transform.h"

void ContinuousRotation::update() {
    transform().rotate(rotationAxis, rotationSpeed * runtime().delta_time(), engine::Space::Self);
}
