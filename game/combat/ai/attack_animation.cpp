/*
 * Clears the ATTACK2 bool on entering the state of that name; other states change nothing.
 */
#include "game/combat/ai/attack_animation.h"

#include "engine/anim/animator.h"
#include "engine/anim/state_view.h"

void Attack_Animation::on_enter(engine::Animator& animator, const engine::StateView& state, int /*layer*/) {
    if (state.is_name("ATTACK2")) animator.set_bool("ATTACK2", false);
}
