#include "game/combat/ai/custom_range_ai_attack_type_1.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray_hit.h"
#include "game/combat/ai/brain_attack.h"
#include "game/combat/ai/custom_range_ai_type_1.h"
#include "game/combat/ai/extra_combo.h"
#include "game/combat/ai/game_type_check.h"
#include "game/combat/ai/muzzle_generator.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/return_to_pooler_after_time.h"

namespace {

// Shorter aims than this have no direction to shoot along.
constexpr float kShortestAim = 0.00001f;

// Folds a missing brain and a missing animator into one null, so callers need a single check.
engine::Animator* brain_animator(const engine::Ref<Custom_Range_AI_Type_1>& brain) {
    return brain ? brain->animator.get() : nullptr;
}

}  // namespace

// A brain already assigned is kept; otherwise it is looked up on the same object. The two exposed
// names are strings that must match the names used by whoever calls them.
void Custom_Range_AI_Attack_Type_1::awake() {
    if (!custom_range_AI_Type_1) custom_range_AI_Type_1 = get<Custom_Range_AI_Type_1>();
    expose("oAttackAnimationEvent", [this](int combo) { oAttackAnimationEvent(combo); });
    expose("on_apply_damage", [this](int combo) { on_apply_damage(combo); });
}

void Custom_Range_AI_Attack_Type_1::init() { set_combo_speed(); }

// Each entry's animator float becomes clip length / attackInterval * multiplier. A 1 second clip
// with an interval of 2 gives 0.5 at multiplier 1 and 1.0 at multiplier 2. A change to
// attackInterval reaches the animator when this runs again, from init or reset.
void Custom_Range_AI_Attack_Type_1::set_combo_speed() {
    engine::Animator* animator = brain_animator(custom_range_AI_Type_1);
    if (!animator || !animator->controller() || comboAnimations.empty()) return;
    lastAttackInterval = attackInterval;
    const engine::AnimationClip* clip =
        animator->controller()->find_clip(comboAnimations.front().comboAnimationClipName);
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // values; the division below needs a positive, finite interval.
    if (!clip || !(clip->length() > 0.0f) || !(attackInterval > 0.0f) || !std::isfinite(attackInterval)) {
        engine::log::warning("The fire clip of " + object().name() +
                             " cannot pace its combo speeds; left as they are.");
        return;
    }
    for (ComboAnimation& combo : comboAnimations) {
        const float multiplier = combo.comboAttackSpeedMultiplier;
        // An entry with an unusable multiplier is skipped on its own: its animator float and its
        // last multiplier stay as they were, and the other entries are still paced.
        if (!(multiplier > 0.0f) || !std::isfinite(multiplier)) continue;
        animator->set_float(combo.attackSpeedAnimationName, clip->length() / attackInterval * multiplier);
        combo.lastComboAttackSpeedMultiplier = multiplier;
    }
}

// isInAimState stays up through the aim and the burst until the last shot, so calls made in that
// time do nothing and cannot restart the burst.
void Custom_Range_AI_Attack_Type_1::on_range_action() {
    if (isInAimState) return;
    if (engine::Animator* animator = brain_animator(custom_range_AI_Type_1))
        animator->set_trigger(aim_trigger_name);
    is_on_action = true;
    isInAimState = true;
    firesCoroutine.stop();
    firesCoroutine = start_routine(fires());
}

void Custom_Range_AI_Attack_Type_1::stop_attack() {
    Custom_Range_AI_Type_1* brain = custom_range_AI_Type_1.get();
    // With an opponent still present this leaves everything untouched, including timer and
    // isAttacking.
    if (!brain || !brain->no_opponent) return;
    timer = 0.0f;
    isAttacking = false;
    combat_ai::leave_attack_state(brain->animator.get(), attack_stats_tag, fire_animation_name,
                                  brain->switch_to_blendtree_animation_trigger);
}

// Clears the two fields itself because stop_attack returns early while the brain has an opponent.
void Custom_Range_AI_Attack_Type_1::reset() {
    isAttacking = false;
    timer = 0.0f;
    stop_attack();
    set_combo_speed();
}

void Custom_Range_AI_Attack_Type_1::oAttackAnimationEvent(int combo) {
    current_combo = combo;
    isAnimationEventTriggered = true;
}

void Custom_Range_AI_Attack_Type_1::SetCurrentComboIndex(int index) { current_combo = index; }

bool Custom_Range_AI_Attack_Type_1::action_running() const {
    return firesCoroutine.running() || waitCoroutine_.running();
}

// Does nothing while either routine runs, since that routine will still lower the flags itself.
// Once both are gone nobody else would, and a raised is_on_action would keep act_on_target from
// starting another action.
void Custom_Range_AI_Attack_Type_1::clear_finished_action() {
    if (action_running()) return;
    is_on_action = false;
    isInAimState = false;
    waiting_next_action = false;
}

// With aim_time 1, three shots and attackInterval 2, the shots fall at about 1, 3 and 5 seconds.
// The wait starts with the shot at 5, so a next_action_wait_time of 5 ends the action at about 10.
engine::Routine Custom_Range_AI_Attack_Type_1::fires() {
    co_await engine::wait_seconds(aim_time);
    if (fire_each_action <= 0) {
        // A burst without shots still ends its action, or the creep would aim for good.
        start_wait_and_blend_back();
        co_return;
    }
    for (int32_t shot = 1; shot <= fire_each_action; ++shot) {
        if (engine::Animator* animator = brain_animator(custom_range_AI_Type_1))
            animator->play(fire_animation_name);
        if (muzzle_Generator) muzzle_Generator->generate_muzzle();
        shoot();
        // The wait begins with the last shot and overlaps the interval that follows it, so
        // action_running holds until the longer of the two is over.
        if (shot == fire_each_action) start_wait_and_blend_back();
        co_await engine::wait_seconds(attackInterval);
    }
}

void Custom_Range_AI_Attack_Type_1::start_wait_and_blend_back() {
    // A wait left from before is stopped first, so that it cannot end the new action early.
    waitCoroutine_.stop();
    waitCoroutine_ = start_routine(wait_next_action());
    if (Custom_Range_AI_Type_1* brain = custom_range_AI_Type_1.get(); brain && brain->animator)
        brain->animator->set_trigger(brain->switch_to_blendtree_animation_trigger);
    isInAimState = false;
}

engine::Routine Custom_Range_AI_Attack_Type_1::wait_next_action() {
    waiting_next_action = true;
    co_await engine::wait_seconds(next_action_wait_time);
    // If the flag was lowered during the wait, the action already counts as ended, and the brain's
    // state is left alone.
    if (!waiting_next_action) co_return;
    is_on_action = false;
    waiting_next_action = false;
    // The brain stands still for as long as this flag is up, so this is what lets it chase or
    // shoot again.
    if (Custom_Range_AI_Type_1* brain = custom_range_AI_Type_1.get())
        brain->ai_start_handle_range_action = false;
}

void Custom_Range_AI_Attack_Type_1::shoot() {
    const Custom_Range_AI_Type_1* brain = custom_range_AI_Type_1.get();
    if (!ray_start_point || !brain || !brain->target_Opponent) return;
    const engine::Vec3 start = ray_start_point->transform().position();
    engine::Random& random = runtime().random();
    const engine::Vec3 spread{random.range(-randomOffsetRange, randomOffsetRange),
                              random.range(-randomOffsetRange, randomOffsetRange),
                              random.range(-randomOffsetRange, randomOffsetRange)};
    // Offset and spread are distances added before the direction is normalised, so they bend the
    // aim more at close range: 0.5 sideways is about 5.7 degrees at 5 units and about 1.4 degrees
    // at 20.
    engine::Vec3 direction = brain->target_Opponent->transform().position() - start + defaultOffset + spread;
    const float length = engine::maths::magnitude(direction);
    // NaN fails this comparison too, so no ray is cast along a direction that cannot be
    // normalised.
    if (!(length >= kShortestAim) || !std::isfinite(length)) return;
    direction /= length;

    engine::PhysicsWorld& physics = engine::PhysicsWorld::of(runtime());
    // Target and obstacles have separate masks and separate casts, and the distances are compared
    // afterwards. A target hit at 8 with a wall at 10 is damaged; with the wall at 6 the impact
    // goes on the wall. At equal distances the obstacle wins.
    const auto target_hit = physics.ray_cast(start, direction, engine::kNoLimit, target_layerMask);
    const auto obstacle_hit = physics.ray_cast(start, direction, engine::kNoLimit, obstacleLayerMask);
    if (target_hit && (!obstacle_hit || target_hit->distance < obstacle_hit->distance)) {
        generate_impact(target_hit->point, engine::maths::look_rotation(target_hit->normal));
        on_apply_damage(1);
    } else if (obstacle_hit) {
        generate_impact(obstacle_hit->point, engine::maths::look_rotation(obstacle_hit->normal));
    }
}

// The effect is borrowed from the pool and goes back through its own Return_to_pooler_after_time;
// without that component it is shown but nothing here returns it. A null from the pool means no
// effect, and the shot still counts.
void Custom_Range_AI_Attack_Type_1::generate_impact(const engine::Vec3& position,
                                                    const engine::Quat& rotation) {
    engine::Object* impact =
        Tessaline::ObjectPooler::Instance().GetFromPool(impact_pool_tag, position, rotation);
    if (!impact) return;
    if (auto* back = impact->get<Return_to_pooler_after_time>())
        back->start_delay_remove();
    else
        engine::log::warning(impact->name() + " has no Return_to_pooler_after_time to go back with.");
}

engine::Routine Custom_Range_AI_Attack_Type_1::after_hit_frame() { co_await engine::end_of_frame(); }

// Reached both from shoot and through the exposed name. The combo hook and the sound come before
// the index check, so an invalid combo is still heard but does no damage. Damage goes to the
// brain's current target, in one game type alone.
void Custom_Range_AI_Attack_Type_1::on_apply_damage(int combo) {
    if (extra_Combo && !extra_Combo->check_is_in_extra_combo(combo))
        extra_Combo->on_combo_Event_except_extra_combo();
    if (audioSource && hit_clip) audioSource->play_one_shot(hit_clip);
    if (!combat_ai::combo_index_valid(object(), combo, comboAnimations.size())) return;
    start_routine(after_hit_frame());

    if (!combat_ai::game_is(GameType::Prendak_3D_Shooting_Gun)) return;
    const Custom_Range_AI_Type_1* brain = custom_range_AI_Type_1.get();
    engine::Object* target = brain ? brain->target_Opponent.get() : nullptr;
    if (!target || !combat_ai::damage_player(*target, damage)) return;
    engine::log::info(fmt::format("{} shot {} for {}", object().name(), target->name(), damage));
}
