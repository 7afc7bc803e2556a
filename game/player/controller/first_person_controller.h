/*
 * Holds the tuning values and the per-frame state of a joystick-driven mover. awake fills the
 * capsule reference if it is unset, and update then goes from joystick to inputX and inputY, to
 * inputMovement, and finally to moveDirection.
 */
#pragma once

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class CharacterMover;
}
class Joystick;

// A diagnostic mover: it reads the joystick the way the player's mover does and logs the input
// it would move by, without ever moving the capsule.
class First_Person_Controller : public engine::Script {
public:
    struct BasicSettings {
        float walkSpeed = 3.0f;
        float runSpeed = 7.0f;
        float crouchSpeed = 2.0f;
        float jumpHeight = 7.0f;
        float stateChangeSpeed = 3.0f;
        float runTransitionSpeed = 8.0f;
    };
    struct ControllerSettings {
        float baseGravity = 24.0f;
        float inputSmoothing = 3.0f;
        float minFallDistance = 0.5f;
        float fallDamageMultiplier = 5.0f;
        float standFallTreshold = 8.0f;
        float crouchFallTreshold = 4.0f;
        float consoleToProneTime = 0.5f;
        float wallRicochetCap = 0.2f;
    };

    bool isControllable = true;
    engine::Ref<engine::CharacterMover> m_characterControl;
    bool isRunning = false;
    bool sliding = false;
    bool shakeCamera = false;
    bool steadyArms = false;
    // Dropped by update whenever the eased inputY is below 0.7 or control is off.
    bool RunPressed = false;
    float velMagnitude = 0.0f;
    engine::Ref<Joystick> joystick;
    float inputX = 0.0f;
    float inputY = 0.0f;
    engine::Vec2 inputMovement{0.0f};
    // The easing rate that update applies, in axis units per second; ControllerSettings has a
    // separate field of the same name.
    float inputSmoothing = 5.0f;
    float movementSpeed = 5.0f;
    // World-space direction already multiplied by movementSpeed, but not by the frame time.
    engine::Vec3 moveDirection{0.0f};
    float antiBumpFactor = 0.75f;

    void awake() override;
    void update() override;
};
