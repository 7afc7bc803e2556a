#include "game/core/debug/self_rotate.h"

#include "engine/core/runtime.h"
#include "engine/core/transform.h"

void SelfRotate::fixed_update() {
    transform().rotate(rotationSpeed * runtime().fixed_delta_time(), engine::Space::Self);
}
