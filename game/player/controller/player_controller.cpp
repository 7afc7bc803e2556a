/*
 * Moves the player once per frame: update reads input into member flags, settles stamina, lets a
 * ladder, grounded or airborne step write moveDirection, adds gravity or flight, and passes the
 * result to the capsule mover. The isGrounded that the move returns picks the step of the next
 * frame. The airborne step tracks the highest point, and the grounded one measures the fall from
 * it. The stance lock, the kicks and the foam removal are routines that run across frames beside
 * this.
 */
#include "game/player/controller/player_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/clip_animation.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/media/particle_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "game/player/controller/fader.h"
#include "game/player/controller/finger_area_detect.h"
#include "game/player/controller/first_person_controller_manager.h"
#include "game/player/controller/footsteps_controller.h"
#include "game/player/controller/health_manager.h"
#include "game/player/controller/joystick.h"
#include "game/player/controller/long_press_handler.h"
#include "game/player/controller/required.h"
#include "game/player/controller/script_manager.h"
#include "game/player/controller/stabilize_kickback.h"
#include "game/player/controller/utilities.h"

using Brask::Player::required;
using engine::Key;
using engine::MouseButton;
using engine::Vec3;
namespace maths = engine::maths;

namespace {

// The take-off speed that reaches `height` under `gravity` (a downward, negative pull). A pull
// that is not downward gives no jump rather than a non-finite speed.
float jump_speed(float height, float gravity) { return std::sqrt(std::max(0.0f, height * -2.0f * gravity)); }

}  // namespace

// ---- lifecycle ------------------------------------------------------------------------------

void PlayerController::awake() {
    isControllable = true;
    footsteps = get<Brask::Player::FootstepsController>();
    scriptManager = &Brask::Systems::ScriptManager::Instance();
    // Set before the first frame, since both the fall in update and the take-off speed in
    // jump_step use this doubled pull; a change to one without the other would change the jump
    // height.
    gravity = 2.0f * controllerSettings.baseGravity;
    healthManager = get<Brask::Player::HealthManager>();
}

void PlayerController::start() {
    // Sliding starts slightly below the steepest slope the mover climbs: a limit of 45 degrees
    // gives 44.8.
    slideAngleLimit = CharacterControl().slope_limit() - 0.2f;
    prepare_head_bob();
    // A scene without the stamina bar still gets its stamina; the missing bar is reported and
    // the rest of the start goes on.
    engine::guarded([this] { SetPlayerMaxStamina(staminaSettings.playerMaxStamina); });
    // Looked up here because read_run_input needs it on touch devices when the run button is the
    // chosen way to run.
    if (First_Person_Controller_Manager::devicetype() == DeviceType::Mobile && runButton)
        LongPressHandler_run = runButton->get<LongPressHandler>();
}

// Finds the mover at its first use and keeps it, so callers do not depend on awake or start having
// run.
engine::CharacterMover& PlayerController::CharacterControl() {
    if (!m_characterControl) m_characterControl = get<engine::CharacterMover>();
    return required(m_characterControl, "The capsule mover of PlayerController");
}

// ---- one frame ------------------------------------------------------------------------------

void PlayerController::update() {
    // Stops everything, gravity included. isControllable is the milder switch: it zeroes the input
    // while the body still falls, slides and lands.
    if (!can_move) return;
    engine::CharacterMover& mover = CharacterControl();
    const engine::InputState& input = engine::InputState::of(runtime());
    const float dt = runtime().delta_time();
    const bool pc = First_Person_Controller_Manager::devicetype() == DeviceType::PC;

    // The speed the last move really reached, which head_bob and foam_step go by. A player walking
    // against a wall counts as standing.
    velMagnitude = maths::magnitude(mover.velocity());

    if (pc) {
        if (input.pressed(MouseButton::Right)) ZoomPressed = true;
        if (input.released(MouseButton::Right)) ZoomPressed = false;
    }
    if (controllerFeatures.enableRun) read_run_input(pc);
    if (controllerFeatures.enableJump && pc) {
        if (input.pressed(Key::Space)) {
            engine::log::info("JUMP");
            JumpPressed = true;
        }
        if (input.released(Key::Space)) JumpPressed = false;
    }
    read_stance_keys();
    if (isControllable) {
        read_move_input(pc);
    } else {
        // read_run_input has already run this frame, so its answer has to be cleared again.
        RunPressed = false;
        inputX = 0.0f;
        inputY = 0.0f;
        inputMovement = engine::Vec2{0.0f};
    }
    // Still sees the isRunning of the previous frame, as grounded_step sets it further down. A run
    // request dropped here for lack of stamina already counts in this frame's movement.
    if (controllerFeatures.enableStamina) stamina_step(dt);

    if (movementState == MovementState::Ladder) {
        ladder_step(dt);
    } else {
        if (isGrounded)
            grounded_step(dt);
        else
            airborne_step();
        stance_step();
    }
    foam_step();
    // Before the move, so that the collision uses the capsule of the new stance.
    apply_stance_capsule(mover);
    // ladder_step has already moved the capsule; going on would add gravity and a second move.
    if (movementState == MovementState::Ladder || !mover.enabled()) return;

    // moveDirection is a velocity: gravity adds gravity * dt to it here, and the move below
    // multiplies by dt again to get a distance.
    if (flyControl)
        fly_step(dt);
    else
        moveDirection.y += gravity * dt;

    const engine::MoverFlags flags = mover.move(moveDirection * dt);
    isGrounded = engine::any(flags & engine::MoverFlags::Below);
    // A jump request carried through the air is spent on landing, so holding the key does not
    // bounce the player. isFalling is false on the take-off frame, because fall_check clears it
    // first, and this keeps a fresh jump from being dropped while the mover still reports ground.
    if (isGrounded && JumpPressed && isFalling) {
        JumpPressed = false;
        isFalling = false;
    }
    // Takes effect in the next frame, since fly_step has had its turn. IsGrounded also probes a
    // sphere under the feet, so flight ends a little before the capsule touches down.
    if (controllerFeatures.enableFly) {
        if (IsGrounded()) {
            flyControl = false;
            flyDirection = Vec3{0.0f};
        } else {
            flyControl = true;
        }
    }
    if (wallRicochet && isGrounded) wallRicochet = false;
}

// Keeps the last airborne position for the next frame, where airborne_step compares the two to
// tell rising from falling.
void PlayerController::late_update() { lastPosition = currPosition; }

void PlayerController::on_disable() {
    // Deactivating the player stops its routines midway; what they would have undone at their
    // end is undone here, so the stance lock and the foam do not stay stuck.
    if (object().active_in_hierarchy()) return;
    antiSpam = false;
    if (isFoamRemoved) {
        if (foamParticles) runtime().destroy(foamParticles->object());
        isFoamRemoved = false;
    }
}

void PlayerController::read_run_input(bool pc) {
    bool raw = false;
    if (pc)
        raw = engine::InputState::of(runtime()).held(Key::LeftShift);
    else if (runningdetect == Runningdetect::run_button)
        raw = required(LongPressHandler_run, "LongPressHandler_run").IsLongPressActive;
    else
        raw = runAreaDetect && runAreaDetect->is_on_finger_area_detect;

    // With stamina on, RunPressed is a latch: stamina above 0 is asked for when a run starts, and
    // stamina_step ends it at 0. If the key stays held after that, the run resumes once some
    // stamina is back.
    if (!controllerFeatures.enableStamina)
        RunPressed = raw;
    else if (!raw)
        RunPressed = false;
    else if (!RunPressed)
        RunPressed = currentStamina > 0.0f;
}

void PlayerController::read_stance_keys() {
    const engine::InputState& input = engine::InputState::of(runtime());
    // Crouch wins when both keys go down in the same frame.
    if (input.pressed(Key::LeftCtrl) || input.pressed(Key::RightCtrl)) {
        CrouchPressed = true;
        PronePressed = false;
        proneTimeStart = false;
    } else if (input.pressed(Key::P)) {
        CrouchPressed = false;
        PronePressed = true;
        proneTimeStart = true;
    } else if (proneTimeStart && proneTime < controllerSettings.consoleToProneTime) {
        CrouchPressed = true;
        PronePressed = false;
        proneTimeStart = false;
    } else {
        CrouchPressed = false;
        PronePressed = false;
    }
    proneTime = 0.0f;
}

void PlayerController::read_move_input(bool pc) {
    // The named axes are read smoothed, as the engine ramps key axes; the joystick is raw.
    const engine::InputState& input = engine::InputState::of(runtime());
    if (pc) {
        inputX = input.axis("Horizontal");
        inputY = input.axis("Vertical");
    } else {
        const Joystick& stick = required(joystick, "joystick");
        inputX = stick.Horizontal() + input.axis("Horizontal");
        inputY = stick.Vertical() + input.axis("Vertical");
    }
    inputMovement = {inputX, inputY};
}

// Drains while running on land and refills otherwise, after a wait. The bar appears with the first
// drain and is hidden once stamina is full again; isStaminaShown keeps a new fade from starting in
// every frame between.
void PlayerController::stamina_step(float dt) {
    PlayerStamina& s = staminaSettings;
    if (!isRunning || isInWater) {
        if (staminaRegenWait > 0.0f || !s.autoRegenerate) {
            staminaRegenWait -= dt;
        } else {
            staminaRegenWait = 0.0f;
            // move_towards stops at the maximum: at 9.99 of 10, with a regeneration speed of 2 and
            // a frame of 0.02 s, the step of 0.04 ends at 10.
            currentStamina =
                maths::move_towards(currentStamina, s.playerMaxStamina, s.staminaRegenSpeed * dt);
            if (currentStamina >= s.playerMaxStamina && isStaminaShown) {
                ShowStaminaUI(currentStamina, false);
                isStaminaShown = false;
            }
        }
    } else {
        currentStamina = maths::move_towards(currentStamina, 0.0f, s.runExhaustionSpeed * dt);
        // Set again in each running frame, so the wait counts from the end of the run.
        staminaRegenWait = s.regenerateAfter;
        if (RunPressed && currentStamina <= 0.0f) RunPressed = false;
        if (!isStaminaShown) {
            ShowStaminaUI(currentStamina, true);
            isStaminaShown = true;
        }
    }
    if (isStaminaShown) UpdateSliderValue(currentStamina);
}

// ---- movement -------------------------------------------------------------------------------

void PlayerController::grounded_step(float dt) {
    isSliding = false;
    float angle = 0.0f;
    // Without a usable contact the angle stays 0 and the ground counts as level.
    if (SlopeCast(slopeNormal, angle)) isSliding = angle > slideAngleLimit;
    // Keeps this frame's answer, because isSliding is cleared again at the end of the slide
    // branch.
    sliding = isSliding;
    // Running needs more than half forward input, so strafing or walking back does not run.
    isRunning = characterState == CharacterState::Stand && !isInWater && isControllable && RunPressed &&
                inputY > 0.5f && !ZoomPressed;

    const SlidingSettings& s = slidingSettings;
    if (isSliding) {
        // Follows the player down the slope, so a fall that begins at its edge is measured from
        // there and not from the top.
        highestPoint = transform().position().y;
        // Held between 1 and maxSlideSpeed: a player who arrives at 0.3 starts to slide at 1, and
        // gains speed unless moving upward.
        float slideSpeed = std::max(1.0f, std::min(maths::magnitude(moveDirection), s.maxSlideSpeed));
        if (moveDirection.y < 0.1f)
            slideSpeed = maths::move_towards(slideSpeed, s.maxSlideSpeed, s.slideSpeedIncrease * dt);
        const Vec3& n = slopeNormal;
        // Pushes along the horizontal part of the normal, harder on steeper ground. At 60 degrees
        // n.y is 0.5, so half of slideFriction is applied; on level ground both factors are 0.
        moveDirection.x += s.slideFriction * (1.0f - n.y) * n.x;
        moveDirection.z += s.slideFriction * (1.0f - n.y) * n.z;
        // The sideways input steers along z, as the tuned scenes expect.
        if (s.slideControl) moveDirection.z += inputMovement.x * s.slideControlMultiplier;
        // The pushes above change the direction alone; slideSpeed sets the length.
        moveDirection = maths::normalize_safe(moveDirection) * slideSpeed;
        slideDirection = moveDirection;
        isSliding = false;
    } else if (maths::magnitude(slideDirection) > s.maxAdditionalFriction) {
        // The slide's momentum carries over onto level ground and replaces the player's input
        // until it has decayed to maxAdditionalFriction. ground_move does not run in that time, so
        // jumping and the fall check wait too.
        slideDirection = maths::move_towards(slideDirection, Vec3{0.0f}, s.additionalFrictionSpeed * dt);
        moveDirection = slideDirection;
    } else {
        ground_move(dt);
    }
    if (!shakeCamera) head_bob();
}

void PlayerController::ground_move(float dt) {
    // Must come before jump_step, which may start a new jump in this same frame.
    fall_check();
    const BasicSettings& b = basicSettings;
    switch (characterState) {
        case CharacterState::Prone:
            movementSpeed = b.proneSpeed;
            break;
        case CharacterState::Crouch:
            movementSpeed = b.crouchSpeed;
            break;
        // Zooming and water come before running. The run speed is approached from the speed of the
        // last frame, while the others apply at once: from 4 to 8 at a transition speed of 10
        // takes 0.4 s.
        case CharacterState::Stand:
            if (ZoomPressed)
                movementSpeed = b.crouchSpeed;
            else if (isInWater)
                movementSpeed = b.inWaterSpeed;
            else if (isRunning)
                movementSpeed = maths::move_towards(movementSpeed, b.runSpeed, b.runTransitionSpeed * dt);
            else
                movementSpeed = b.walkSpeed;
            break;
    }
    if (std::fabs(inputMovement.x) < min_move_threshold) inputMovement.x = 0.0f;
    if (std::fabs(inputMovement.y) < min_move_threshold) inputMovement.y = 0.0f;
    // The downward part holds the capsule to the ground on steps and descents. The whole vector is
    // rebuilt in each call, so the gravity added in update does not pile up while the player
    // walks.
    moveDirection =
        transform().transform_direction({inputMovement.x, -antiBumpFactor, inputMovement.y}) * movementSpeed;
    // Last, because a jump overwrites the downward part just written.
    jump_step();
}

void PlayerController::airborne_step() {
    const Vec3 position = transform().position();
    currPosition = position;
    // The first airborne frame starts from the current height, and after that the mark moves while
    // the player rises. Leaving the ground at 2, peaking at 3.2 and landing at 0 counts as a fall
    // of about 3.2.
    if (!isFalling) highestPoint = position.y;
    if (currPosition.y > lastPosition.y) highestPoint = position.y;
    if (controllerFeatures.airControl) {
        // Input replaces the horizontal velocity, at the speed left from the last grounded frame.
        // Without air control the take-off velocity is kept.
        moveDirection.x = inputX * movementSpeed;
        moveDirection.z = inputY * movementSpeed;
        moveDirection = transform().transform_direction(moveDirection);
    }
    if (!shakeCamera) cross_fade_idle();
    // Set after the height mark above, which needs to know whether this is the first airborne
    // frame.
    isFalling = true;
}

void PlayerController::ladder_step(float dt) {
    isRunning = false;
    // Keeps the climb from counting as a fall when the player leaves the ladder.
    highestPoint = transform().position().y;
    cross_fade_idle();
    if (!onLadder) return;
    // Climbing has one speed: an input of 0.2 climbs as fast as 1, and anything within 0.1 of zero
    // holds still.
    const float direction = inputY > 0.1f ? 1.0f : (inputY < -0.1f ? -1.0f : 0.0f);
    engine::CharacterMover& mover = CharacterControl();
    if (mover.enabled()) {
        const engine::MoverFlags flags = mover.move(maths::kUp * direction * basicSettings.climbSpeed * dt);
        // The move in update is skipped on a ladder, so the ground contact has to be taken from
        // this one.
        isGrounded = engine::any(flags & engine::MoverFlags::Below);
    }
}

void PlayerController::fly_step(float dt) {
    const float k = maths::clamp01(dt * 1.5f);
    // An axis without input keeps its modifier, so flight carries on in the last direction instead
    // of braking.
    if (inputX != 0.0f) flyModifier.x += (inputX - flyModifier.x) * k;
    if (inputY != 0.0f) flyModifier.z += (inputY - flyModifier.z) * k;
    flyModifier.y += (1.0f - flyModifier.y) * k;
    flyModifier.y += (-1.0f - flyModifier.y) * k;
    flyDirection = transform().transform_direction(flyModifier * 2.0f);
    // Eases the velocity toward the flight direction in place of gravity. The clamp keeps a long
    // frame from overshooting: from 0.2 s on, the share is 1.
    moveDirection += (flyDirection - moveDirection) * maths::clamp01(dt * 5.0f);
}

void PlayerController::fall_check() {
    if (!isFalling) return;
    // currPosition is written in airborne_step alone, so on the ground it still holds the last
    // airborne height.
    fallDistance = highestPoint - currPosition.y;
    // With a threshold of 8 and a minimum of 0.5, a fall of 3 gives a landing sound, one of 9
    // gives the harder landing with its kick, and one of 0.3 gives neither.
    if (fallDistance > fallDamageThreshold) ApplyFallingDamage(fallDistance);
    if (fallDistance < fallDamageThreshold && fallDistance > controllerSettings.minFallDistance && footsteps)
        footsteps->OnJump();
    isFalling = false;
}

void PlayerController::jump_step() {
    const PlayerStamina& s = staminaSettings;
    // With stamina switched off nothing drains it, so it stays at the maximum set in start and
    // this test passes as long as that maximum covers one jump.
    if (!isControllable || !JumpPressed || movementState == MovementState::Ladder ||
        currentStamina < s.jumpExhaustion)
        return;
    if (characterState == CharacterState::Stand) {
        if (controllerFeatures.enableStamina) {
            if (!isStaminaShown) {
                ShowStaminaUI(currentStamina, true);
                isStaminaShown = true;
            }
            // A jump in water may cost more than the test above asked for, hence the floor at 0.
            currentStamina =
                std::max(0.0f, currentStamina - (isInWater ? s.waterJumpExhaustion : s.jumpExhaustion));
            staminaRegenWait = s.regenerateAfter;
        }
        if (isInWater) {
            moveDirection.y = jump_speed(basicSettings.waterJumpHeight, gravity);
        } else {
            // Replaces the downward push from ground_move. A height of 2.5 under a gravity of -20
            // gives the square root of 100, a take-off speed of 10.
            moveDirection.y = jump_speed(basicSettings.jumpHeight, gravity);
            if (controllerFeatures.enableJumpSounds && !jumpSounds.empty()) {
                const int32_t index = random.Range(0, static_cast<int32_t>(jumpSounds.size()));
                Corvane::Utility::Utilities::PlayOneShot2D(
                    transform().position(), jumpSounds[static_cast<std::size_t>(index)], jumpVolume);
            }
        }
    } else if (CheckDistance() > kStanceHeadroom) {
        // Standing up first; the request stays, so the next grounded frame jumps.
        characterState = CharacterState::Stand;
        AntiSpam();
    }
}

void PlayerController::stance_step() {
    // antiSpam is up for spamWaitTime after a stance change, so quick presses do not flip the
    // capsule back and forth.
    if (isInWater || !isControllable || antiSpam) return;
    if (CrouchPressed && !flyControl && controllerFeatures.enableCrouch) {
        // Crouch is a toggle. Standing up, and also crouching from prone, needs room above; going
        // prone does not.
        if (characterState == CharacterState::Crouch) {
            if (CheckDistance() > kStanceHeadroom) characterState = CharacterState::Stand;
        } else if (CheckDistance() > kStanceHeadroom) {
            characterState = CharacterState::Crouch;
        }
        // The lock starts even when the missing headroom refused the change.
        AntiSpam();
    }
    if (PronePressed && !flyControl && controllerFeatures.enableProne) {
        if (characterState == CharacterState::Prone) {
            if (CheckDistance() > kStanceHeadroom) characterState = CharacterState::Stand;
        } else {
            characterState = CharacterState::Prone;
        }
        AntiSpam();
    }
}

// characterState alone decides the capsule and the fall threshold, and update applies it in each
// frame that gets this far. Code that changes the stance needs to set just the state.
void PlayerController::apply_stance_capsule(engine::CharacterMover& mover) {
    const ControllerAdjustments& a = controllerAdjustments;
    switch (characterState) {
        case CharacterState::Stand:
            mover.set_height(a.normalHeight);
            mover.set_centre(a.normalCenter);
            fallDamageThreshold = controllerSettings.standFallTreshold;
            break;
        case CharacterState::Crouch:
            mover.set_height(a.crouchHeight);
            mover.set_centre(a.crouchCenter);
            fallDamageThreshold = controllerSettings.crouchFallTreshold;
            break;
        case CharacterState::Prone:
            mover.set_height(a.proneHeight);
            mover.set_centre(a.proneCenter);
            fallDamageThreshold = controllerSettings.crouchFallTreshold;
            break;
    }
}

// Crouch and prone resize the capsule at once, while standing leaves that to the next update. The
// room overhead is not tested here, so the caller has to know that the stance fits.
void PlayerController::SetPlayerState(CharacterState state) {
    engine::CharacterMover& mover = CharacterControl();
    const ControllerAdjustments& a = controllerAdjustments;
    if (state == CharacterState::Crouch) {
        mover.set_height(a.crouchHeight);
        mover.set_centre(a.crouchCenter);
        fallDamageThreshold = controllerSettings.crouchFallTreshold;
    } else if (state == CharacterState::Prone) {
        mover.set_height(a.proneHeight);
        mover.set_centre(a.proneCenter);
        fallDamageThreshold = controllerSettings.crouchFallTreshold;
    }
    characterState = state;
}

// ---- head bob -------------------------------------------------------------------------------

void PlayerController::prepare_head_bob() {
    if (engine::ClipAnimation* camera = cameraHeadBob.cameraAnimations.get()) {
        camera->set_wrap_mode(engine::WrapMode::Loop);
        camera->state(cameraHeadBob.cameraWalk).speed = cameraHeadBob.walkAnimSpeed;
        camera->state(cameraHeadBob.cameraRun).speed = cameraHeadBob.runAnimSpeed;
    }
    if (engine::ClipAnimation* arms = armsHeadBob.armsAnimations.get()) {
        arms->set_wrap_mode(engine::WrapMode::Loop);
        arms->stop();
        arms->state(armsHeadBob.armsWalk).speed = armsHeadBob.walkAnimSpeed;
        arms->state(armsHeadBob.armsRun).speed = armsHeadBob.runAnimSpeed;
        arms->state(armsHeadBob.armsBreath).speed = armsHeadBob.breathAnimSpeed;
    }
}

void PlayerController::head_bob() {
    const std::string* arms = nullptr;
    const std::string* camera = nullptr;
    // Steady arms come before the speed tests, so they hold the idle clips at whatever speed the
    // player moves.
    if (steadyArms) {
        arms = &armsHeadBob.armsIdle;
        camera = &cameraHeadBob.cameraIdle;
    } else if (isRunning && velMagnitude > basicSettings.walkSpeed) {
        arms = &armsHeadBob.armsRun;
        camera = &cameraHeadBob.cameraRun;
    } else if (!isRunning && velMagnitude > basicSettings.crouchSpeed) {
        arms = &armsHeadBob.armsWalk;
        camera = &cameraHeadBob.cameraWalk;
    } else if (velMagnitude < basicSettings.crouchSpeed) {
        arms = &armsHeadBob.armsBreath;
        camera = &cameraHeadBob.cameraIdle;
    } else {
        // Reached when running between crouch and walk speed, such as 3 with limits of 2 and 4, or
        // at exactly the crouch speed. The clips that are playing go on.
        return;
    }
    if (engine::ClipAnimation* a = armsHeadBob.armsAnimations.get()) a->cross_fade(*arms);
    if (engine::ClipAnimation* c = cameraHeadBob.cameraAnimations.get()) c->cross_fade(*camera);
}

void PlayerController::cross_fade_idle() {
    if (engine::ClipAnimation* a = armsHeadBob.armsAnimations.get()) a->cross_fade(armsHeadBob.armsIdle);
    if (engine::ClipAnimation* c = cameraHeadBob.cameraAnimations.get())
        c->cross_fade(cameraHeadBob.cameraIdle);
}

// ---- queries --------------------------------------------------------------------------------

float PlayerController::GetNormalizedSpeed() const {
    // Measures the requested speed, not the reached one, against the run speed: full input while
    // walking at 4 with a run speed of 8 gives 0.5.
    const float top = isRunning ? basicSettings.runSpeed : basicSettings.walkSpeed;
    // Stick and key axes are added together and can exceed 1, so the result is capped at the top
    // speed.
    const float speed = std::max(0.0f, std::min(glm::length(inputMovement) * top, top));
    return basicSettings.runSpeed > 0.0f ? speed / basicSettings.runSpeed : 0.0f;
}

bool PlayerController::IsGrounded() {
    engine::CharacterMover& mover = CharacterControl();
    // The probe is centred below the capsule's bottom by groundCheckOffset: a capsule 2 high with
    // an offset of 0.2 is probed 1.2 below its centre.
    const Vec3 foot =
        transform().position() + mover.centre() - Vec3{0.0f, mover.height() / 2.0f + groundCheckOffset, 0.0f};
    return engine::PhysicsWorld::of(runtime()).check_sphere(foot, groundCheckRadius, slidingMask) ||
           isGrounded;
}

// The distance a sphere as wide as the capsule can travel upward from its bottom before it hits
// something. With nothing within 10 units it answers 3, so kStanceHeadroom has to stay below 3 or
// the player could not stand up in the open.
float PlayerController::CheckDistance() {
    engine::CharacterMover& mover = CharacterControl();
    const Vec3 bottom = transform().position() + mover.centre() - Vec3{0.0f, mover.height() / 2.0f, 0.0f};
    const auto hit = engine::PhysicsWorld::of(runtime()).sphere_cast(bottom, mover.radius(), transform().up(),
                                                                     10.0f, surfaceCheckMask);
    return hit ? hit->distance : 3.0f;
}

// Needs a contact remembered by on_mover_hit and checks it with a ray straight down. The same
// object gives the ray's normal, and no hit, as at a ledge, falls back to the contact's normal. A
// different object means the contact is not what the player stands on, so there is no slope.
bool PlayerController::SlopeCast(Vec3& normal, float& angle) {
    normal = Vec3{0.0f};
    angle = 0.0f;
    if (!colliderHit) return false;
    const Vec3 position = transform().position();
    const Vec3 origin{position.x, position.y - CharacterControl().height() / 2.0f, position.z};
    const auto hit = engine::PhysicsWorld::of(runtime()).ray_cast(
        origin, maths::kDown, slidingSettings.slideRayLength, slidingMask, engine::QueryTriggers::Ignore);
    if (hit && hit->object() == colliderHit->object.get()) {
        normal = hit->normal;
    } else if (!hit) {
        normal = colliderHit->normal;
    } else {
        return false;
    }
    angle = maths::angle(normal, maths::kUp);
    return true;
}

// ---- contacts -------------------------------------------------------------------------------

void PlayerController::on_mover_hit(const engine::MoverHit& hit) {
    // An upward part below 0.1 means a wall or an overhang, and this applies in the air alone.
    if (hit.normal.y < 0.1f && !isGrounded && controllerFeatures.enableWallRicochet) {
        const Vec3 h = maths::normalize_safe(Vec3{moveDirection.x, 0.0f, moveDirection.z});
        // A head-on hit has a dot product of -1 and keeps just wallRicochetCap of the reflected
        // speed; a grazing one is near 0 and keeps almost the whole of it.
        const float factor = std::max(controllerSettings.wallRicochetCap, 1.0f + glm::dot(h, hit.normal));
        const Vec3 r = maths::reflect(moveDirection, hit.normal);
        moveDirection.x = factor * r.x;
        moveDirection.z = factor * r.z;
        wallRicochet = true;
    }
    // Kept for SlopeCast, which runs in a later step.
    colliderHit = hit;
    engine::RigidBody* body = hit.body.get();
    // Contact from below alone is left out, so standing on a loose body does not push it.
    if (hit.collider && body && !body->is_kinematic() &&
        CharacterControl().flags() != engine::MoverFlags::Below) {
        const float push = basicSettings.pushSpeed;
        body->set_linear_velocity({hit.move_direction.x * push, 0.0f, hit.move_direction.z * push});
    }
}

// ---- stamina --------------------------------------------------------------------------------

void PlayerController::SetPlayerMaxStamina(float maxStamina) {
    // The values are stored before the bar is asked for, so a missing bar leaves the stamina
    // itself ready.
    staminaSettings.playerMaxStamina = maxStamina;
    currentStamina = maxStamina;
    isStaminaShown = false;
    required(StaminaSlider, "StaminaSlider").set_max_value(maxStamina);
    ShowStaminaUI(maxStamina, false);
}

void PlayerController::ShowStaminaUI(float start, bool fadeIn) {
    using Corvane::Helpers::Fader;
    engine::Slider& bar = required(StaminaSlider, "StaminaSlider");
    bar.set_value(start);
    engine::Object& barObject = bar.object();
    engine::CanvasGroup* group = barObject.get<engine::CanvasGroup>();
    // Without a canvas group there is nothing to fade, so the bar is switched on or off at once.
    if (!group) {
        barObject.set_active(fadeIn);
        return;
    }
    Fader& fader =
        Fader::Instance(barObject, "[Fader] Stamina", Corvane::Helpers::HideFlags::HideInHierarchy);
    // Each call adds its own pair; they go with the fader when its fade ends.
    const engine::Ref<engine::CanvasGroup> groupRef(group);
    const engine::Ref<engine::Object> barRef(barObject);
    // The callbacks test their references when they run, because the bar may be destroyed during
    // the fade.
    fader.OnFade.add(*this, [groupRef](float value) {
        if (groupRef) groupRef->set_alpha(value);
    });
    fader.OnFadeCompleted.add(*this, [barRef] {
        if (barRef) barRef->set_active(false);
    });
    // Ends the fade started by an earlier showing: fadeOutAfterSignal, set below, holds the bar
    // visible until this signal comes.
    if (!fadeIn) {
        fader.FadeOutSignal();
        return;
    }
    barObject.set_active(true);
    Fader::FadeSettings settings;
    settings.startValue = 0.0f;
    settings.endValue = 1.0f;
    settings.fadeInSpeed = 1.5f;
    settings.fadeOutSpeed = 3.0f;
    settings.fadeOutAfterSignal = true;
    settings.actionObj = barObject;
    settings.fadedOutAction = Fader::DestroyType::Disable;
    fader.Fade(settings);
}

void PlayerController::UpdateSliderValue(float value) {
    engine::Slider& bar = required(StaminaSlider, "StaminaSlider");
    // The bar trails the real value by moving at most 1 unit per second, so the sudden cost of a
    // jump shows as a glide.
    bar.set_value(maths::move_towards(bar.value(), value, runtime().delta_time()));
}

void PlayerController::RestoreStamina(float stamina) {
    // The argument counts in hundredths: 25 adds 0.25, whatever the maximum, and the sum stops at
    // the maximum.
    currentStamina = std::min(currentStamina + stamina / 100.0f, staminaSettings.playerMaxStamina);
}

// ---- falls and kicks ------------------------------------------------------------------------

void PlayerController::ApplyFallingDamage(float /*fallDistance*/) {
    if (characterState != CharacterState::Prone && footsteps) footsteps->OnJump();
    // A sharp kick of 12 about x with a random sideways part of up to 2 either way, done in a
    // tenth of a second.
    ApplyKickback({12.0f, runtime().random().range(-2.0f, 2.0f), 0.0f}, 0.1f);
}

engine::RoutineHandle PlayerController::ApplyKickback(Vec3 offset, float time) {
    return start_routine(KickbackRoutine(offset, time));
}

engine::Routine PlayerController::KickbackRoutine(Vec3 offset, float time) {
    // Copies of the references keep the whole kick on the same two objects, even if the members
    // change while it runs.
    const engine::Ref<Brask::Player::StabilizeKickback> base = baseKickback;
    const engine::Ref<Brask::Player::StabilizeKickback> weapon = weaponKickback;
    const engine::Quat s = required(base, "baseKickback").transform().local_rotation();
    const engine::Quat sw = required(weapon, "weaponKickback").transform().local_rotation();
    const engine::Quat e = s * maths::euler(offset);
    // A kick of no duration lands at once instead of dividing by zero.
    const bool instant = !(time > 0.0f);
    // A time of 0.1 gives a rate of 10, so frames of 0.02 s advance t by 0.2 and the kick takes
    // about five of them.
    const float rate = instant ? 0.0f : 1.0f / time;
    float t = 0.0f;
    while (t < 1.0f) {
        t = instant ? 1.0f : t + runtime().delta_time() * rate;
        // Asked again in each pass, since either object may be destroyed between frames.
        if (!base || !weapon) co_return;
        base->transform().set_local_rotation(maths::slerp(s, e, t));
        weapon->transform().set_local_rotation(maths::slerp(sw, e, t));
        co_await engine::next_frame();
    }
}

// ---- anti-spam and water --------------------------------------------------------------------

void PlayerController::AntiSpam() { start_routine(AntiSpamRoutine()); }

engine::Routine PlayerController::AntiSpamRoutine() {
    antiSpam = true;
    co_await engine::wait_seconds(spamWaitTime);
    antiSpam = false;
}

void PlayerController::foam_step() {
    engine::ParticleSystem* foam = foamParticles.get();
    // The flag means that a removal is under way; the foam object itself still exists for the wait
    // in FoamRemoval.
    if (!foam || isFoamRemoved) return;
    if (!isInWater || ladderReady) {
        // Emission stops but the particles already out live on, and FoamRemoval destroys the
        // object two seconds later.
        foam->stop(true, engine::ParticleStop::KeepParticles);
        start_routine(FoamRemoval());
        isFoamRemoved = true;
    } else if (velMagnitude > 0.01f) {
        // The test keeps playing foam from being started anew in each frame.
        if (foam->is_stopped()) foam->play(true);
    } else if (foam->is_playing()) {
        foam->stop(true, engine::ParticleStop::KeepParticles);
    }
}

engine::Routine PlayerController::FoamRemoval() {
    co_await engine::wait_seconds(2.0);
    // The foam may have gone during the wait. Once it is destroyed, the next PlayerInWater creates
    // a new one.
    if (foamParticles) runtime().destroy(foamParticles->object());
    isFoamRemoved = false;
}

void PlayerController::PlayerInWater(float top) {
    if (!std::isfinite(top)) {
        engine::log::warning("PlayerInWater: the water surface height is not a finite number");
        return;
    }
    const Vec3 position = transform().position();
    const Vec3 surface{position.x, top, position.z};
    // Later calls reuse the existing foam and just move it to the player's place at the surface
    // height.
    if (!foamParticles) {
        if (!waterParticles) throw engine::NullReferenceError("waterParticles is not set");
        engine::Object& foam = runtime().instantiate(waterParticles, surface, transform().rotation());
        foamParticles = foam.get_in_children<engine::ParticleSystem>(true);
        if (!foamParticles) {
            // The instance has to go before the throw: foamParticles is still unset, so another
            // call would create one more and leave this one behind.
            runtime().destroy(foam);
            throw engine::NullReferenceError("waterParticles has no particle system");
        }
    }
    foamParticles->transform().set_position(surface);
}
