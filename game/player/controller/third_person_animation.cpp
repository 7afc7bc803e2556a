/*
 * Turns the mover's two input axes into eased animator floats, then derives the speed and the run
 * flag. Awake must find the mover and the animator first, because update throws without them.
 */
#include "game/player/controller/third_person_animation.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/errors.h"
#include "engine/core/runtime.h"
#include "game/player/controller/player_controller.h"
#include "game/player/controller/required.h"

namespace {
// The blend's easing rate per second.
constexpr float kBlendRate = 5.0f;
}  // namespace

void Third_Person_Animation::awake() {
    if (!PlayerController::HasReference())
        throw engine::NullReferenceError("Could not find Player Controller reference!");
    controller = PlayerController::Instance();
    anim = get_in_children<engine::Animator>();
    if (!anim) throw engine::NullReferenceError("Could not find Animator component!");
}

void Third_Person_Animation::update() {
    const PlayerController& mover =
        Brask::Player::required(controller, "The mover of Third_Person_Animation");
    engine::Animator& animator = Brask::Player::required(anim, "The animator of Third_Person_Animation");
    float a = mover.inputX;
    float b = mover.inputY;
    // The dead zone works per axis, so a slight sideways drift does not tilt a straight walk.
    if (std::abs(a) < min_move_threshold) a = 0.0f;
    if (std::abs(b) < min_move_threshold) b = 0.0f;
    const float sum = std::abs(a) + std::abs(b);
    if (glm::length(engine::Vec2{a, b}) <= trigger_set_min_animation_speed_magnitude_threadshold &&
        sum != 0.0f) {
        // Scales both axes alike, which keeps the direction while their magnitudes add up to the
        // set minimum: with the defaults, (0.5, 0) becomes (0.8, 0). The test for a nonzero sum
        // prevents a division by zero.
        const float raise = set_min_animation_speed_when_input_magnitude_lower_than_threadshold / sum;
        a *= raise;
        b *= raise;
    }

    // The clamp stops a long frame from overshooting: at 5 per second, 0.2 s or more lands exactly
    // on the target.
    const float rate = engine::maths::clamp01(runtime().delta_time() * kBlendRate);
    const float x = animator.get_float("X");
    const float y = animator.get_float("Y");
    const float next_x = x + (a - x) * rate;
    const float next_y = y + (b - y) * rate;
    // A NaN stored here would feed every later ease, since each starts from the animator's own
    // value.
    if (!std::isnan(next_x) && !std::isnan(next_y)) {
        animator.set_float("X", next_x);
        animator.set_float("Y", next_y);
    }
    const float blend_x = animator.get_float("X");
    const float blend_y = animator.get_float("Y");
    const bool still = std::abs(blend_x) < minMovementThreshold && std::abs(blend_y) < minMovementThreshold;
    animator.set_float("SPEED", still ? 0.0f : std::min(glm::length(engine::Vec2{blend_x, blend_y}), 1.0f));
    animator.set_bool(
        run_animation_bool_name,
        Brask::Player::required(playerController, "The playerController of Third_Person_Animation")
            .isRunning);
}
