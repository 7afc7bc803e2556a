#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "engine/media/audio_clip.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_layers.h"
#include "game/core/singleton.h"
#include "game/player/controller/random_helper.h"
#include "game/player/controller/timekeeper.h"

namespace engine {
class ClipAnimation;
class Object;
class ParticleSystem;
class Slider;
}  // namespace engine
namespace Brask::Player {
class FootstepsController;
class HealthManager;
class StabilizeKickback;
}  // namespace Brask::Player
namespace Brask::Systems {
class ScriptManager;
}
class FingerAreaDetect;
class Joystick;
class LongPressHandler;

// The stance.
enum class CharacterState : int32_t { Stand = 0, Crouch = 1, Prone = 2 };
enum class MovementState : int32_t { Normal = 0, Ladder = 1 };
// Which touch control asks to run: the finger in the joystick's run zone, or the run button
// held down.
enum class Runningdetect : int32_t { drag_on_area = 0, run_button = 1 };

// Moves the player's body: a capsule mover driven once per frame from the input of the device
// type, with stances, walking and running, sliding down steep slopes, falls and landings,
// jumps, stamina, head bob, ladders, water and pushing loose bodies.
class PlayerController : public Singleton<PlayerController> {
public:
    struct BasicSettings {
        float walkSpeed = 3.0f;
        float runSpeed = 7.0f;
        float crouchSpeed = 2.0f;
        float proneSpeed = 1.0f;
        float inWaterSpeed = 2.0f;
        float climbSpeed = 1.5f;
        float pushSpeed = 2.0f;
        float jumpHeight = 7.0f;
        float waterJumpHeight = 5.0f;
        float runTransitionSpeed = 8.0f;
        float stateChangeSpeed = 3.0f;
    };

    struct ControllerFeatures {
        bool enableJump = true;
        bool enableRun = true;
        bool enableCrouch = true;
        bool enableProne = true;
        bool enableSliding = false;
        bool airControl = false;
        bool enableFly = false;
        bool enableWallRicochet = true;
        bool enableStamina = false;
        bool enableJumpSounds = false;
    };

    struct ControllerSettings {
        // A downward pull: the mover doubles it into its gravity.
        float baseGravity = -24.0f;
        float inputSmoothing = 3.0f;
        float minFallDistance = 0.5f;
        float fallDamageMultiplier = 5.0f;
        float standFallTreshold = 8.0f;
        float crouchFallTreshold = 4.0f;
        float consoleToProneTime = 0.5f;
        float wallRicochetCap = 0.2f;
    };

    struct SlidingSettings {
        float slideRayLength = 1.0f;
        float sphereCastRadius = 0.2f;
        float maxSlideSpeed = 20.0f;
        float slideFriction = 2.0f;
        float slideSpeedIncrease = 5.0f;
        float maxAdditionalFriction = 1.0f;
        float additionalFrictionSpeed = 100.0f;
        float slideControlMultiplier = 1.0f;
        bool slideControl = true;
    };

    struct PlayerStamina {
        float playerMaxStamina = 1.0f;
        float staminaRegenSpeed = 1.0f;
        float runExhaustionSpeed = 1.0f;
        float jumpExhaustion = 1.0f;
        float waterJumpExhaustion = 1.0f;
        // Seconds after the last drain before stamina comes back.
        float regenerateAfter = 2.0f;
        bool autoRegenerate = true;
    };

    struct ControllerAutoMove {
        float globalAutoMove = 10.0f;
        float climbUpAutoMove = 15.0f;
        float climbDownAutoMove = 10.0f;
        float climbFinishAutoMove = 10.0f;
        float globalAutoLook = 3.0f;
        float climbUpAutoLook = 3.0f;
        float climbDownAutoLook = 3.0f;
    };

    // The capsule of each stance.
    struct ControllerAdjustments {
        float normalHeight = 2.0f;
        engine::Vec3 normalCenter{0.0f, 0.0f, 0.0f};
        float crouchHeight = 1.4f;
        engine::Vec3 crouchCenter{0.0f, -0.3f, 0.0f};
        float proneHeight = 0.6f;
        engine::Vec3 proneCenter{0.0f, -0.7f, 0.0f};
        float camNormalHeight = 0.9f;
        float camCrouchHeight = 0.2f;
        float camProneHeight = -0.4f;
    };

    struct CameraHeadBob {
        engine::Ref<engine::ClipAnimation> cameraAnimations;
        std::string cameraIdle = "CameraIdle";
        std::string cameraWalk = "CameraWalk";
        std::string cameraRun = "CameraRun";
        float walkAnimSpeed = 1.0f;
        float runAnimSpeed = 1.0f;
    };

    struct ArmsHeadBob {
        engine::Ref<engine::ClipAnimation> armsAnimations;
        std::string armsIdle = "ArmsIdle";
        std::string armsBreath = "ArmsBreath";
        std::string armsWalk = "ArmsWalk";
        std::string armsRun = "ArmsRun";
        float walkAnimSpeed = 1.0f;
        float runAnimSpeed = 1.0f;
        float breathAnimSpeed = 1.0f;
    };

    float min_move_threshold = 0.5f;
    bool can_move = true;
    engine::Ref<engine::Slider> StaminaSlider;
    engine::Ref<Joystick> joystick;
    engine::Ref<engine::Object> runButton;
    Runningdetect runningdetect = Runningdetect::drag_on_area;
    engine::Ref<LongPressHandler> LongPressHandler_run;
    engine::Ref<engine::Object> jump_button;
    engine::Ref<FingerAreaDetect> runAreaDetect;
    engine::Ref<Brask::Player::HealthManager> healthManager;
    bool isControllable = true;
    CharacterState characterState = CharacterState::Stand;
    MovementState movementState = MovementState::Normal;
    engine::Ref<engine::CharacterMover> m_characterControl;
    engine::Ref<Brask::Player::StabilizeKickback> baseKickback;
    engine::Ref<Brask::Player::StabilizeKickback> weaponKickback;
    // The camera holder.
    engine::Ref<engine::Object> mouseLook;
    // The foam effect placed on the water surface.
    engine::Prefab waterParticles;
    engine::LayerMask surfaceCheckMask = 0;
    engine::LayerMask slidingMask = 0;
    float groundCheckOffset = 0.0f;
    float groundCheckRadius = 0.0f;

    BasicSettings basicSettings;
    ControllerFeatures controllerFeatures;
    ControllerSettings controllerSettings;
    SlidingSettings slidingSettings;
    PlayerStamina staminaSettings;
    ControllerAutoMove autoMoveSettings;
    ControllerAdjustments controllerAdjustments;
    CameraHeadBob cameraHeadBob;
    ArmsHeadBob armsHeadBob;

    std::vector<engine::AudioClipHandle> jumpSounds;
    float jumpVolume = 1.0f;

    bool JumpPressed = false;
    bool running = false;
    bool RunPressed = false;
    bool CrouchPressed = false;
    bool PronePressed = false;
    bool ZoomPressed = false;
    float inputX = 0.0f;
    float inputY = 0.0f;
    engine::Vec2 inputMovement{0.0f};

    bool proneTimeStart = false;
    float proneTime = 0.0f;
    bool inProne = false;

    Corvane::Helpers::RandomHelper random;

    bool ladderReady = false;
    bool isRunning = false;
    bool isInWater = false;
    bool sliding = false;
    bool shakeCamera = false;
    bool steadyArms = false;

    float velMagnitude = 0.0f;
    float movementSpeed = 0.0f;

    Corvane::Helpers::Timekeeper timekeeper;
    std::pair<std::string, std::string> ExitLadder{"GameUI.ExitLadder", "Exit Ladder"};

    engine::Ref<Brask::Systems::ScriptManager> scriptManager;
    engine::Ref<Brask::Player::FootstepsController> footsteps;

    // Units per second, world space.
    engine::Vec3 moveDirection{0.0f};
    engine::Vec3 slideDirection{0.0f};
    engine::Vec3 currPosition{0.0f};
    engine::Vec3 lastPosition{0.0f};
    engine::Vec3 slopeNormal{0.0f};

    bool flyControl = false;
    engine::Vec3 flyDirection{0.0f};
    engine::Vec3 flyModifier{0.0f};

    float antiBumpFactor = 0.75f;
    // Seconds of the anti-spam lock.
    float spamWaitTime = 0.5f;

    float gravity = 0.0f;
    float slideAngleLimit = 0.0f;
    float fallDamageThreshold = 0.0f;
    float fallDistance = 0.0f;
    float highestPoint = 0.0f;
    float currentStamina = 0.0f;
    float staminaRegenWait = 0.0f;

    bool antiSpam = false;
    bool isGrounded = false;
    bool isSliding = false;
    bool isFalling = false;
    bool isFoamRemoved = false;
    bool isStaminaShown = false;
    bool isPauseMenu = false;
    bool onLadder = false;
    bool wallRicochet = false;

    engine::Vec3 ladderExit{0.0f};
    // The last contact of the capsule mover.
    std::optional<engine::MoverHit> colliderHit;
    engine::Ref<engine::ParticleSystem> foamParticles;

    void awake() override;
    void start() override;
    void update() override;
    void late_update() override;
    void on_disable() override;
    void on_mover_hit(const engine::MoverHit& hit) override;

    engine::Vec2 GetMovementValue() const { return {inputX, inputY}; }
    // The input's speed as a share of the run speed, 0..1.
    float GetNormalizedSpeed() const;
    // Ground under the foot sphere, or the last move's ground contact.
    bool IsGrounded();
    // The capsule mover of this object; a missing one is a null-reference error.
    engine::CharacterMover& CharacterControl();
    // The jump button's click.
    void set_jump() { JumpPressed = true; }

    void SetPlayerState(CharacterState state);
    void OnInitTexts() {}
    void SetPlayerMaxStamina(float maxStamina);
    void ShowStaminaUI(float start, bool fadeIn);
    void UpdateSliderValue(float value);
    // Adds stamina / 100, up to the maximum.
    void RestoreStamina(float stamina);
    // The landing feedback of a hard fall: a landing sound and a kick of the view, no damage.
    void ApplyFallingDamage(float fallDistance);
    // Kicks both kickback transforms by offset (degrees) over time seconds.
    engine::RoutineHandle ApplyKickback(engine::Vec3 offset, float time);
    // Places the water foam on the surface at height top.
    void PlayerInWater(float top);

    // Free room above the capsule's bottom: how far a sphere of its radius rises before it
    // touches something, or 3 when nothing is within 10 units.
    float CheckDistance();
    // Whether the ground under the last contact counts as a surface, with its normal and its
    // angle from world up.
    bool SlopeCast(engine::Vec3& normal, float& angle);
    // Locks stance changes for spamWaitTime seconds.
    void AntiSpam();

private:
    // The headroom every stance change needs.
    static constexpr float kStanceHeadroom = 1.6f;

    void read_run_input(bool pc);
    void read_stance_keys();
    void read_move_input(bool pc);
    void stamina_step(float dt);
    void grounded_step(float dt);
    void ground_move(float dt);
    void airborne_step();
    void ladder_step(float dt);
    void head_bob();
    void cross_fade_idle();
    void stance_step();
    void foam_step();
    void fly_step(float dt);
    void fall_check();
    void jump_step();
    void apply_stance_capsule(engine::CharacterMover& mover);
    void prepare_head_bob();

    engine::Routine AntiSpamRoutine();
    engine::Routine KickbackRoutine(engine::Vec3 offset, float time);
    engine::Routine FoamRemoval();
};
