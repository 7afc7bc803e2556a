/*
 * Turns a left mouse press into the PUNCH state on animator layer 1, provided an animator is
 * bound.
 */
#include "game/player/combat_input/attack_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"

namespace {
constexpr int kPunchLayer = 1;
}

void Attack_Manager::update() {
    if (animator && engine::InputState::of(runtime()).pressed(engine::MouseButton::Left))
        animator->play("PUNCH", kPunchLayer);
}
