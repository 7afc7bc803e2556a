/*
 * Scales the step by frame time: speed 5 moves 0.1 units in 0.02 seconds.
 */
#include "game/core/util/move_object.h"

#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

void MoveObject::update() {
    transform().translate(engine::maths::kForward * (speed * runtime().delta_time()), engine::Space::Self);
}
