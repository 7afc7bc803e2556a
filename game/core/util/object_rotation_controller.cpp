/*
 * Feeds mouse drags and the first touch into turn(), which rotates the object directly. The input
 * is already movement per frame, so no frame time is applied.
 */
#include "game/core/util/object_rotation_controller.h"

#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"

void Object_RotationController::update() {
    const engine::InputState& input = engine::InputState::of(runtime());
    if (input.held(engine::MouseButton::Left)) turn(input.axis("Mouse X"), input.axis("Mouse Y"));
    if (input.touch_count() > 0) {
        const engine::Touch& touch = input.touch(0);
        // Touch movement is in pixels; a tenth brings it near the mouse axes' scale.
        if (touch.phase == engine::TouchPhase::Moved) turn(touch.delta.x * 0.1f, touch.delta.y * 0.1f);
    }
}

void Object_RotationController::turn(float x, float y) {
    // World axes keep a drag turning the same way however the object already lies. A 20-pixel
    // touch move arrives as 2, which at speed 5 is 10 degrees.
    transform().rotate(engine::maths::kUp, -x * rotationSpeed, engine::Space::World);
    transform().rotate(engine::maths::kRight, y * rotationSpeed, engine::Space::World);
}
