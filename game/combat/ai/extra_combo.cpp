/*
 * Counts hits with saturating addition and, on reaching trigger_kick_amount, fires the animator
 * trigger and restarts the count at zero, even when no animator was found.
 */
#include "game/combat/ai/extra_combo.h"

#include "engine/anim/animator.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"

void Extra_combo::start() { animator = get<engine::Animator>(); }

bool Extra_combo::check_is_in_extra_combo(int32_t index) const { return index == extra_combo_index; }

void Extra_combo::on_combo_Event_except_extra_combo() {
    hit = engine::maths::saturating_add(hit, 1);
    if (hit < trigger_kick_amount) return;
    if (animator) animator->set_trigger(extrea_combo_trigger);
    hit = 0;
}
