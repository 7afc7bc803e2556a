#include "game/combat/ai/custom_slender_ai_attack_io_type_1.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/media/audio_source.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/ai/game_type_check.h"
#include "game/combat/ai/health_bar_3d_space_manager.h"
#include "game/combat/ai/health_bar_world_space_manager.h"
#include "game/combat/ai/pvp_2d_health_bar.h"
#include "game/core/util/camera_shake.h"

namespace {

// Multiplies in 64 bits and clamps, since int32_t overflow is undefined: 20 gives 60, while
// 800000000 gives 2147483647 instead of wrapping.
int32_t tripled(int32_t value) {
    const int64_t wide = static_cast<int64_t>(value) * 3;
    if (wide > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (wide < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(wide);
}

}  // namespace

void Custom_Slender_AI_Attack_IO_Type_1::awake() {
    // Saved before any hit, because on_apply_damage overwrites damage_text_scale and scales from
    // this value.
    damage_text_original_scale = damage_text_scale;
    if (!custom_Slender_AI_IO_Type_1) custom_Slender_AI_IO_Type_1 = get<Custom_Slender_AI_IO_Type_1>();
    expose("on_apply_damage", [this] { on_apply_damage(); });
}

void Custom_Slender_AI_Attack_IO_Type_1::start() {
    // Without a usable clip the punch is still paced by attackInterval alone.
    adjust_attack_animation_duration = attackInterval;
    const Custom_Slender_AI_IO_Type_1* brain = custom_Slender_AI_IO_Type_1.get();
    engine::Animator* animator = brain ? brain->animator.get() : nullptr;
    const engine::AnimationClip* clip = animator && animator->controller()
                                            ? animator->controller()->find_clip(attack_animation_name)
                                            : nullptr;
    // On this way out new_attack_states_speed keeps its value, by default 0, which tells
    // punch_routine to leave the animator's speed float alone.
    if (!clip || !(clip->length() > 0.0f) || !(attackInterval > 0.0f) || !std::isfinite(attackInterval)) {
        engine::log::warning("No " + attack_animation_name + " clip with a length to pace the punches of " +
                             object().name() + ".");
        return;
    }
    original_attack_animation_duration = clip->length();
    // A 1 second clip with an attackInterval of 2 plays at speed 0.5, and the adjusted duration is
    // 1 / 0.5 = 2 seconds, the interval again.
    new_attack_states_speed = original_attack_animation_duration / attackInterval;
    animator->set_float(attack_speed_animation_name, new_attack_states_speed);
    adjust_attack_animation_duration = original_attack_animation_duration / new_attack_states_speed;
    engine::log::info(
        fmt::format("{} attack clip length {}", object().name(), original_attack_animation_duration));
}

// Must be called every frame for timer to add up. A punch needs a brain that is on, an opponent in
// stop distance and no punch under way; isAttacking is what keeps punches from overlapping.
void Custom_Slender_AI_Attack_IO_Type_1::update_attack() {
    timer += runtime().delta_time();
    const Custom_Slender_AI_IO_Type_1* brain = custom_Slender_AI_IO_Type_1.get();
    if (!brain || !brain->isInStopDistance || !brain->on_off || isAttacking || !brain->closestOpponent)
        return;
    punch_ = start_routine(punch_routine());
}

// A trigger that has not been consumed would start a punch later, so it is reset when the opponent
// is gone. The running punch_routine is left to finish, and isAttacking stays up until it does.
void Custom_Slender_AI_Attack_IO_Type_1::stop_attack() {
    const Custom_Slender_AI_IO_Type_1* brain = custom_Slender_AI_IO_Type_1.get();
    engine::Animator* animator = brain ? brain->animator.get() : nullptr;
    if (!animator) return;
    if (!brain->closestOpponent) animator->reset_trigger(attack_animation_name);
    animator->play(blendtree_animation_name);
}

engine::Routine Custom_Slender_AI_Attack_IO_Type_1::punch_routine() {
    isAttacking = true;
    if (const Custom_Slender_AI_IO_Type_1* brain = custom_Slender_AI_IO_Type_1.get();
        brain && brain->animator) {
        // Enabling an animator (a revive does) puts its floats back to their defaults.
        if (new_attack_states_speed > 0.0f)
            brain->animator->set_float(attack_speed_animation_name, new_attack_states_speed);
        brain->animator->set_trigger(attack_animation_name);
    }
    const float played = adjust_attack_animation_duration;
    co_await engine::wait_seconds(played);
    // With the durations from start nothing is left over. If attackInterval was raised afterwards
    // from 2 to 3, the clip still takes 2 and this adds the missing second; if it was lowered, the
    // difference is negative and no wait is added.
    const float rest = attackInterval - played;
    if (rest > 0.0f) co_await engine::wait_seconds(rest);
    isAttacking = false;
}

// The effect appears at the attack point, or at the brawler's own position when none is set.
// Without a prefab the punch still does triple damage, just with nothing to see.
engine::Routine Custom_Slender_AI_Attack_IO_Type_1::explode_after_frame() {
    co_await engine::end_of_frame();
    if (!explosion) co_return;
    const engine::Vec3 at = attack_point ? attack_point->transform().position() : transform().position();
    runtime().instantiate(explosion, at, engine::maths::kIdentity);
}

void Custom_Slender_AI_Attack_IO_Type_1::show_number(const engine::Object* point, int32_t value) {
    if (!point) {
        engine::log::warning("No float_text_point for the damage number of " + object().name() + ".");
        return;
    }
    engine::DamageNumbers::of(runtime())
        .spawn(damage_text_Prefab, point->transform().position(), "-" + std::to_string(value))
        .set_scale(damage_text_scale);
}

// Sound and camera shake come first and play even when the opponent is gone by the hit moment; the
// damage below is then skipped.
void Custom_Slender_AI_Attack_IO_Type_1::on_apply_damage() {
    if (audioSource && punch_clip) audioSource->play_one_shot(punch_clip);
    if (Camera_Shake::HasReference()) Camera_Shake::Instance().TriggerShake();

    int32_t dealt = damage;
    // A roll from 0 to 100 at or below the chance explodes: with 7, about 7 punches in 100, and
    // with 100 every one.
    if (runtime().random().range(0.0f, 100.0f) <= static_cast<float>(explosion_chance_punch)) {
        dealt = tripled(damage);
        start_routine(explode_after_frame());
        // Doubled from the saved original, not from the current scale, so explosions in a row do
        // not keep growing the numbers: 0.55 becomes 1.1 each time and returns to 0.55 on a plain
        // hit.
        damage_text_scale = 2.0f * damage_text_original_scale;
    } else {
        damage_text_scale = damage_text_original_scale;
    }

    // The opponent is read at the hit, not at the start of the punch, so a brain that switched
    // target meanwhile sends the damage to the new one.
    const Custom_Slender_AI_IO_Type_1* brain = custom_Slender_AI_IO_Type_1.get();
    engine::Object* opponent = brain ? brain->closestOpponent.get() : nullptr;
    if (!opponent) return;
    const float amount = static_cast<float>(dealt);

    if (AI_Health* fighter = opponent->get<AI_Health>()) {
        fighter->takeDamage(amount);
        // In the one-scene-per-level game the fighter's health has already lowered this bar;
        // a second lowering would empty it at half health.
        Health_Bar_3D_Space_Manager* bar = fighter->health_Bar_3D_Space_Manager.get();
        if (bar && !combat_ai::game_is(GameType::Velmora_Dustrel)) bar->takeDamage(amount);
        if (PVP_2D_Health_Bar* bar = fighter->pVP_2D_Health_Bar.get())
            bar->apply_Damage_to_2d_health_bar(amount);
        show_number(fighter->float_text_point.get(), dealt);
    }
    // Not an alternative to the block above: an opponent that has both healths is damaged through
    // each.
    if (AI_Health_Creep* creep = opponent->get<AI_Health_Creep>()) {
        creep->applyDamage(amount);
        if (auto* bar = opponent->get_in_children<Health_Bar_3D_Space_Manager>()) bar->takeDamage(amount);
        show_number(creep->float_text_point.get(), dealt);
    }
    // One game type has a further bar, which is lowered here whichever health the opponent
    // carries.
    if (combat_ai::game_is(GameType::Velmora_Quillet)) {
        if (auto* bar = opponent->get_in_children<Health_Bar_World_Space_Manager>())
            bar->apply_damage(amount);
    }
}
