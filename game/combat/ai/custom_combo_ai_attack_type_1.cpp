#include "game/combat/ai/custom_combo_ai_attack_type_1.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/fx/damage_numbers.h"
#include "engine/media/audio_source.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/brain_attack.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/extra_combo.h"
#include "game/combat/ai/game_type_check.h"
#include "game/combat/ai/health_bar_world_space_manager.h"
#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"
#include "game/combat/ai/pvp_2d_health_bar.h"

using combat_ai::game_is;

void Custom_Combo_AI_Attack_Type_1::awake() {
    // A brain assigned beforehand is kept; the lookup only fills an empty reference.
    if (!custom_Combo_AI_IO_Type_1) custom_Combo_AI_IO_Type_1 = get<Custom_Combo_AI_Type_1>();
    expose("oAttackAnimationEvent", [this](int combo) { oAttackAnimationEvent(combo); });
    expose("on_apply_damage", [this](int combo) { on_apply_damage(combo); });
}

void Custom_Combo_AI_Attack_Type_1::update_attack() {
    timer += runtime().delta_time();
    const Custom_Combo_AI_Type_1* brain = custom_Combo_AI_IO_Type_1.get();
    // The stop distance and on_off are checked only at the start. An attack already running is not
    // cut short here when the target steps away; stop_attack and reset do that.
    if (!brain || !brain->isInStopDistance || !brain->on_off || isAttacking) return;
    timer = 0.0f;
    attack_ = start_routine(attack_routine());
}

void Custom_Combo_AI_Attack_Type_1::stop_attack() {
    Custom_Combo_AI_Type_1* brain = custom_Combo_AI_IO_Type_1.get();
    // Does nothing while the brain still has an opponent, so a call in mid-fight leaves the
    // running attack alone.
    if (!brain || !brain->no_opponent) return;
    timer = 0.0f;
    isAttacking = false;
    // An attack still waiting for its hit moment must not run on beside the next one.
    attack_.stop();
    combat_ai::leave_attack_state(brain->animator.get(), attack_stats_tag, attack_trigger_name,
                                  brain->switch_to_blendtree_animation_trigger);
}

void Custom_Combo_AI_Attack_Type_1::reset() {
    isAttacking = false;
    timer = 0.0f;
    // The flag, timer and routine are cleared here as well because stop_attack returns early while
    // the brain has an opponent. Its call then adds only the animator's way out of the attack
    // state.
    attack_.stop();
    stop_attack();
    set_combo_speed();
}

void Custom_Combo_AI_Attack_Type_1::init() { set_combo_speed(); }

void Custom_Combo_AI_Attack_Type_1::oAttackAnimationEvent(int combo) {
    // The index is stored before the flag goes up, because the waiting routine looks up its combo
    // as soon as it sees the flag. SetCurrentComboIndex changes the index without waking the
    // routine.
    current_combo = combo;
    isAnimationEventTriggered = true;
}

void Custom_Combo_AI_Attack_Type_1::SetCurrentComboIndex(int index) { current_combo = index; }

void Custom_Combo_AI_Attack_Type_1::set_combo_speed() {
    const Custom_Combo_AI_Type_1* brain = custom_Combo_AI_IO_Type_1.get();
    engine::Animator* animator = brain ? brain->animator.get() : nullptr;
    if (!animator || !animator->controller()) return;
    lastAttackInterval = attackInterval;
    for (ComboAnimation& combo : comboAnimations) {
        const engine::AnimationClip* clip = animator->controller()->find_clip(combo.comboAnimationClipName);
        if (!clip) {
            engine::log::warning("No clip " + combo.comboAnimationClipName + " for the combo speed of " +
                                 object().name() + ".");
            continue;
        }
        const float multiplier = combo.comboAttackSpeedMultiplier;
        // A zero length, interval or multiplier would freeze the clip, and its hit moment with it.
        if (!(clip->length() > 0.0f) || !(attackInterval > 0.0f) || !(multiplier > 0.0f) ||
            !std::isfinite(attackInterval) || !std::isfinite(multiplier)) {
            engine::log::warning(
                "Combo speed of " + combo.comboAnimationClipName + " on " + object().name() +
                " needs a clip length, an interval and a multiplier above 0; left as it is.");
            continue;
        }
        // A 3 second clip with an interval of 2 and a multiplier of 1.5 gets 3 / 2 * 1.5 = 2.25.
        // At that speed it lasts 3 / 2.25, about 1.33 seconds, which equals 2 / 1.5.
        animator->set_float(combo.attackSpeedAnimationName, clip->length() / attackInterval * multiplier);
        combo.lastComboAttackSpeedMultiplier = multiplier;
    }
}

const ComboAnimation* Custom_Combo_AI_Attack_Type_1::combo_entry(int combo) const {
    if (!combat_ai::combo_index_valid(object(), combo, comboAnimations.size())) return nullptr;
    // The index was checked against the list size just above, so combo 1 maps to element 0 and the
    // subtraction cannot wrap.
    return &comboAnimations[static_cast<std::size_t>(combo) - 1];
}

engine::Routine Custom_Combo_AI_Attack_Type_1::attack_routine() {
    // Lowered before the trigger is set, so an event left over from an earlier swing cannot end
    // the wait below at once.
    isAnimationEventTriggered = false;
    isAttacking = true;
    // Enabling an animator puts its parameters back to their defaults, and the pool's reset
    // enables it after it set the combo speeds; so every attack sets them again before it plays.
    set_combo_speed();
    if (const Custom_Combo_AI_Type_1* brain = custom_Combo_AI_IO_Type_1.get(); brain && brain->animator)
        brain->animator->set_trigger(attack_trigger_name);
    // The wait has no time limit: isAttacking stays true until the clip reports its event, or
    // until stop_attack or reset ends the routine.
    co_await engine::wait_until([this] { return isAnimationEventTriggered; });
    isAnimationEventTriggered = false;
    const ComboAnimation* combo = combo_entry(current_combo);
    if (!combo) {
        // A bad index gives up this attack but still opens the gate, so the next update_attack can
        // try again.
        isAttacking = false;
        co_return;
    }
    float multiplier = combo->comboAttackSpeedMultiplier;
    if (!(multiplier > 0.0f) || !std::isfinite(multiplier)) {
        engine::log::warning("Combo " + std::to_string(current_combo) + " of " + object().name() +
                             " has no speed multiplier above 0; it is paced as 1.");
        multiplier = 1.0f;
    }
    // The clip plays in attackInterval / multiplier, so that is the wait, whatever its length.
    const float played = attackInterval / multiplier;
    // With an interval of 2 and a multiplier of 2 the clip takes 1 second and 1 second is left
    // over. That rest is waited out only if extra_Combo is set and does not count the current
    // combo as its own. A multiplier of 0.5 gives a wait of 4 and a rest of -2, so nothing is
    // added.
    co_await engine::wait_seconds(played);
    const float rest = attackInterval - played;
    if (rest > 0.0f && extra_Combo && !extra_Combo->check_is_in_extra_combo(current_combo))
        co_await engine::wait_seconds(rest);
    isAttacking = false;
}

engine::Routine Custom_Combo_AI_Attack_Type_1::after_hit_frame() { co_await engine::end_of_frame(); }

void Custom_Combo_AI_Attack_Type_1::show_number(const engine::Object* point, float value) {
    // A missing text point costs only the number; the callers have dealt the damage before they
    // come here.
    if (!point) {
        engine::log::warning("No float_text_point for the damage number of " + object().name() + ".");
        return;
    }
    engine::DamageNumbers::of(runtime())
        .spawn(damage_text_Prefab, point->transform().position(), fmt::format("-{:.1f}", value))
        .set_scale(damage_text_scale);
}

void Custom_Combo_AI_Attack_Type_1::on_apply_damage(int combo) {
    // The combo notice and the punch sound come before the index and target checks, so a swing
    // that hits nothing is still heard.
    if (extra_Combo && !extra_Combo->check_is_in_extra_combo(combo))
        extra_Combo->on_combo_Event_except_extra_combo();
    if (audioSource && punch_clip) audioSource->play_one_shot(punch_clip);
    if (!combo_entry(combo)) return;
    start_routine(after_hit_frame());

    const Custom_Combo_AI_Type_1* brain = custom_Combo_AI_IO_Type_1.get();
    engine::Object* target = brain ? brain->target_Opponent.get() : nullptr;
    if (!target) return;

    if (game_is(GameType::Prendak_3D_Shooting_Gun)) {
        combat_ai::damage_player(*target, damage);
    } else if (game_is(GameType::Velmora_Quillet)) {
        const bool extra = extra_Combo && extra_Combo->check_is_in_extra_combo(current_combo);
        const float dealt =
            extra ? damage * static_cast<float>(extra_Combo->extra_combo_damage_multipler) : damage;
        if (AI_Health* fighter = target->get<AI_Health>()) {
            fighter->takeDamage(damage);
            // A bar already at zero or below is neither lowered nor redrawn.
            if (PVP_2D_Health_Bar* bar = fighter->pVP_2D_Health_Bar.get(); bar && bar->currentHealth > 0.0f) {
                bar->currentHealth -= damage;
                bar->UpdateHealthBar();
            }
            if (Health_UI_Bar_2D_ui_Slider_Manager* bar = fighter->health_UI_Bar_2D_ui_Slider_Manager.get();
                bar && bar->currentHealth > 0.0f) {
                bar->currentHealth -= damage;
                bar->UpdateHealthBar();
            }
            show_number(fighter->float_text_point.get(), damage);
        }
        if (AI_Health_Creep* creep = target->get<AI_Health_Creep>()) {
            creep->applyDamage(dealt);
            show_number(creep->float_text_point.get(), dealt);
        }
        if (auto* bar = target->get_in_children<Health_Bar_World_Space_Manager>()) bar->apply_damage(dealt);
    }
}
