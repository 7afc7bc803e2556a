#include "game/combat/ai/knockback_effect.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/nav/nav_agent.h"
#include "engine/tween/transform_tweens.h"
#include "game/combat/ai/custom_melee_ai_1.h"
#include "game/combat/ai/custom_melee_ai_2.h"

namespace {
constexpr float kShakeRandomness = 90.0f;
}

void KnockbackEffect::start() {
    originalScale = transform().local_scale();
    if (auto* brain = get<Custom_Melee_AI_1>()) custom_Melee_AI1 = brain;
    if (auto* brain = get<Custom_Melee_AI_2>()) custom_Melee_AI2 = brain;
}

void KnockbackEffect::update() {
    if (engine::InputState::of(runtime()).pressed(engine::Key::H)) hit_back();
}

bool KnockbackEffect::armoured() const {
    // Either brain's armour counts: the variant keeps its armour for good.
    return (custom_Melee_AI1 && custom_Melee_AI1->hyperarmor) ||
           (custom_Melee_AI2 && custom_Melee_AI2->hyperarmor);
}

void KnockbackEffect::apply_hit_back() {
    if (armoured()) return;
    hit_back();
}

void KnockbackEffect::hit_back() {
    ApplyKnockback();
    DeformAndShake();
    if (animator) animator->play("HIT_BACK", 0, 0.0f);
}

void KnockbackEffect::ApplyKnockback() {
    engine::NavAgent* walker = agent.get();
    if (!walker || !walker->active_and_enabled()) return;
    engine::Transform& body = transform();
    originalPosition = body.position();
    const engine::Vec3 end = originalPosition - body.forward() * knockbackDistance;
    engine::Ref<engine::NavAgent> held(walker);
    engine::tween_position(body, end, knockbackDuration)
        .set_ease(engine::Ease::OutQuad)
        .on_complete([held, end] {
            if (!held) return;
            held->set_stopped(false);
            held->warp(end);
        });
}

void KnockbackEffect::DeformAndShake() {
    engine::Transform& body = transform();
    const engine::Vec3 rest = originalScale;
    const float back = shakeDuration;
    engine::Ref<engine::Object> owner(&object());
    engine::shake_scale(body, shakeDuration, originalScale * shakeIntensity, vibrato, kShakeRandomness, true)
        .set_ease(engine::Ease::OutQuad)
        .on_complete([owner, rest, back] {
            if (owner) engine::tween_scale(owner->transform(), rest, back).set_ease(engine::Ease::InOutQuad);
        });
}
