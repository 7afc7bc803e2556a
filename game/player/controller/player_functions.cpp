/*
 * Each frame this turns input into two camera effects: a sideways lean and a zoom. The per-frame
 * update reads the keys, settles the lean first, then eases the field of view towards a zoomed or
 * normal target. Both effects are recomputed from the current state every frame, so a wall that
 * comes into range ends a lean even while the key stays down. The cameras are fetched at start,
 * and the lean and the zoom both need the main one, while the weapon camera may be absent.
 */
#include "game/player/controller/player_functions.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/media/camera.h"
#include "engine/physics/physics_world.h"
#include "game/player/controller/first_person_controller_manager.h"
#include "game/player/controller/long_press_handler.h"
#include "game/player/controller/required.h"
#include "game/player/controller/script_manager.h"

namespace Brask::Player {

namespace maths = engine::maths;

// Captures the configured values before play changes them; ResetDefaults depends on this having
// run.
void PlayerFunctions::awake() {
    defaultFOV = NormalFOV;
    defaultZoomFOV = ZoomFOV;
    defaultZoomSmooth = ZoomSmooth;
    defaultUnzoomSmooth = UnzoomSmooth;
}

void PlayerFunctions::start() {
    const auto& scripts = required(get<Brask::Systems::ScriptManager>(), "ScriptManager of PlayerFunctions");
    MainCamera = scripts.MainCamera;
    WeaponCamera = scripts.ArmsCamera;
}

// Changes only the targets and rates, so the view eases back over the following updates instead of
// jumping.
void PlayerFunctions::ResetDefaults() {
    ZoomSmooth = defaultZoomSmooth;
    UnzoomSmooth = defaultUnzoomSmooth;
    NormalFOV = defaultFOV;
    ZoomFOV = defaultZoomFOV;
}

void PlayerFunctions::update() {
    const engine::InputState& input = engine::InputState::of(runtime());
    const float dt = runtime().delta_time();
    const bool pc = First_Person_Controller_Manager::devicetype() == DeviceType::PC;

    // Left wins when both lean keys are held, so the two flags are never true together.
    if (input.held(engine::Key::Digit1)) {
        LeanLeft = true;
        LeanRight = false;
    } else {
        LeanLeft = false;
        LeanRight = input.held(engine::Key::Digit3);
    }
    if (pc) {
        // The flag latches between press and release, so a zoom blocked by a wall resumes once the
        // wall clears if the button is still down.
        if (input.held(engine::MouseButton::Right)) ZoomKey = true;
        if (input.released(engine::MouseButton::Right)) ZoomKey = false;
    }
    LeanUpdate();

    engine::Camera& main = required(MainCamera, "MainCamera");
    const bool zoomAllowed = zoomEnabled && !wallHit;
    if (zoomAllowed && !pc) {
        // Looked up every frame: the scene may swap the zoom button.
        LongPressHandler = required(zoomButton, "zoomButton").get<::LongPressHandler>();
        ZoomKey = required(LongPressHandler, "LongPressHandler of zoomButton").IsLongPressActive;
    }
    const bool zooming = zoomAllowed && ZoomKey;
    const float target = zooming ? ZoomFOV : NormalFOV;
    const float smooth = (zooming ? ZoomSmooth : UnzoomSmooth) * dt;
    main.set_field_of_view(maths::smooth_damp(main.field_of_view(), target, zoomVelCam, smooth, dt));
    if (engine::Camera* weapon = WeaponCamera.get())
        weapon->set_field_of_view(maths::smooth_damp(main.field_of_view(), target, zoomVelWeap, smooth, dt));
}

void PlayerFunctions::LeanUpdate() {
    LeanDirections direction = LeanDirections::Normal;
    if (LeanRight || LeanLeft) {
        const engine::Camera& main = required(MainCamera, "MainCamera");
        const engine::Transform& pivot =
            required(main.object().transform().parent(), "The parent of the main camera");
        // The ray starts at the camera's parent because the lean shifts the camera itself, which
        // would move the measuring point.
        const engine::Vec3 origin = pivot.position();
        const engine::Vec3 side = LeanRight ? pivot.right() : -pivot.right();
        const auto hit = engine::PhysicsWorld::of(runtime()).ray_cast(origin, side, LeanRay, LeanMask);
        // With a LeanBackDistance of 0.5, a hit at 0.6 still allows the lean, while one at 0.5 or
        // nearer cancels it.
        const bool clear = !hit || maths::distance(hit->point, origin) > LeanBackDistance;
        if (clear) direction = LeanRight ? LeanDirections::Right : LeanDirections::Left;
    }
    Lean(direction);
}

void PlayerFunctions::Lean(LeanDirections Direction) {
    engine::Transform& camera = required(MainCamera, "MainCamera").transform();
    const float dt = runtime().delta_time();
    // The share of the remaining offset covered this frame: 0.02 s at speed 5 gives 0.1. The clamp
    // keeps a long frame from overshooting, as 0.3 s would give 1.5.
    const float t = maths::clamp01(dt * LeanSpeed);
    switch (Direction) {
        case LeanDirections::Right:
            camera.set_local_rotation(
                maths::slerp(camera.local_rotation(), maths::euler(0.0f, 0.0f, -LeanAngle), dt * LeanSpeed));
            camera.set_local_position(
                maths::lerp(camera.local_position(), engine::Vec3{LeanPos, 0.0f, 0.0f}, t));
            break;
        case LeanDirections::Left:
            camera.set_local_rotation(
                maths::slerp(camera.local_rotation(), maths::euler(0.0f, 0.0f, LeanAngle), dt * LeanSpeed));
            camera.set_local_position(
                maths::lerp(camera.local_position(), engine::Vec3{-LeanPos, 0.0f, 0.0f}, t));
            break;
        case LeanDirections::Normal:
            camera.set_local_rotation(
                maths::slerp(camera.local_rotation(), maths::kIdentity, dt * LeanBackSpeed));
            break;
    }
}

}  // namespace Brask::Player
