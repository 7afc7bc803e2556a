/*
 * Eases the joystick's axes into a movement vector, derives a world-space direction from it and
 * logs the input each frame. Losing control zeroes the input at once instead of easing it out.
 */
#include "game/player/controller/first_person_controller.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/physics/character_mover.h"
#include "game/player/controller/joystick.h"
#include "game/player/controller/required.h"

void First_Person_Controller::awake() {
    if (!m_characterControl) m_characterControl = get<engine::CharacterMover>();
}

void First_Person_Controller::update() {
    using Brask::Player::required;
    const float dt = runtime().delta_time();
    velMagnitude = engine::maths::magnitude(required(m_characterControl, "capsule mover").velocity());
    if (isControllable) {
        const Joystick& stick = required(joystick, "joystick");
        // Moves at most inputSmoothing per second, so at the default 5 a full push from 0 to 1
        // takes 0.2 seconds.
        inputY = engine::maths::move_towards(inputY, stick.Vertical(), inputSmoothing * dt);
        inputX = engine::maths::move_towards(inputX, stick.Horizontal(), inputSmoothing * dt);
        inputMovement = {inputX, inputY};
        if (inputY < 0.7f) RunPressed = false;
    } else {
        RunPressed = false;
        inputX = 0.0f;
        inputY = 0.0f;
        inputMovement = engine::Vec2{0.0f};
    }
    // The downward part is scaled by the speed too: 0.75 * 5 gives 3.75, and it remains without
    // input.
    moveDirection =
        transform().transform_direction({inputMovement.x, -antiBumpFactor, inputMovement.y}) * movementSpeed;
    engine::log::info(engine::text::vec_text(inputMovement));
}
