#include "game/player/controller/hands_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "game/player/controller/player_controller.h"

void Hands_Controller::awake() {
    expose("attack", [this] { attack(); });
    expose("reset_attack", [this] { reset_attack(); });
}

void Hands_Controller::update() {
    const float target = PlayerController::Instance().GetNormalizedSpeed();
    currentSpeed += (target - currentSpeed) * engine::maths::clamp01(smoothTime * runtime().delta_time());
    if (hands_animator) hands_animator->set_float("SPEED", currentSpeed);
}

void Hands_Controller::attack() {
    if (hands_animator && !hands_animator->get_bool("ATTACK")) hands_animator->set_bool("ATTACK", true);
}

void Hands_Controller::reset_attack() {
    if (hands_animator && hands_animator->get_bool("ATTACK")) hands_animator->set_bool("ATTACK", false);
}
