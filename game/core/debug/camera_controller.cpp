#include "game/core/debug/camera_controller.h"

#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"

void CameraController::start() { rotationSpeed = rotationSpeedMobile; }

void CameraController::update() {
    const engine::InputState& input = engine::InputState::of(runtime());
    const float step = movementSpeed * runtime().delta_time();
    transform().translate({input.axis("Horizontal") * step, 0.0f, input.axis("Vertical") * step},
                          engine::Space::Self);

    if (input.touch_count() > 0) {
        const engine::Touch& touch = input.touch(0);
        if (touch.phase == engine::TouchPhase::Moved)
            transform().rotate(engine::maths::kUp, touch.delta.x * rotationSpeed, engine::Space::Self);
    } else {
        transform().rotate(engine::maths::kUp, input.axis("Mouse X") * rotationSpeed, engine::Space::Self);
    }
}
